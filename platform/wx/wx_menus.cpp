// The menus of the script's windows on wxMenuBar and wxMenu. wx cannot hide a menu item, so a
// hidden entry is taken out of its menu and put back at its own place when it is shown again;
// the runtime keeps each entry's state to give it back to the native item it puts in.
#include "platform/wx/wx_menus.h"

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widgets.h"

namespace wagora::platform {

namespace {

// The native identifiers of menu items lie above those wx and the controls use.
constexpr int kFirstNativeId = wxID_HIGHEST + 2000;

// wx takes an empty label for a stock item's: an empty caption shows as a blank.
wxString Label(const ustring& caption, const ustring& shortcut) {
  const wxString shown = caption.empty() ? wxString(wxT(" ")) : ToWx(caption);
  return shortcut.empty() ? shown : shown + wxT("\t") + ToWx(shortcut);
}

}  // namespace

// Entries taken out of their menus are left at the end of the process: the toolkit is being
// taken down with the frames that would have held them.
WxMenus::~WxMenus() = default;

WxMenus::Entry WxMenus::MakeEntry(Kind kind, ustring_view caption, ustring_view shortcut) {
  Entry entry;
  entry.kind = kind;
  entry.caption = ustring(caption);
  entry.shortcut = ustring(shortcut);
  return entry;
}

WxMenus::Entry* WxMenus::Find(MenuId id) {
  const auto found = entries_.find(id);
  return found == entries_.end() ? nullptr : &found->second;
}

MenuId WxMenus::AppendMenu(WidgetId window, ustring_view caption) {
  auto* frame = dynamic_cast<wxFrame*>(widgets_.NativeOf(window));
  if (!frame) return kNoMenu;
  Bar& bar = bars_[window];
  if (!bar.bar) {
    bar.bar = new wxMenuBar;
    frame->SetMenuBar(bar.bar);
    frame->Bind(wxEVT_MENU, [this, window](wxCommandEvent& event) { OnMenu(window, event); });
  }
  const MenuId id = nextId_++;
  Entry entry = MakeEntry(Kind::kMenu, caption, u"");
  entry.window = window;
  entry.menu = new wxMenu;
  bar.bar->Append(entry.menu, ToWx(caption));
  bar.menus.push_back(id);
  entries_[id] = std::move(entry);
  return id;
}

MenuId WxMenus::Add(MenuId parentId, Entry entry) {
  Entry* parent = Find(parentId);
  if (!parent || parent->kind != Kind::kMenu) return kNoMenu;
  const MenuId id = nextId_++;
  entry.parent = parentId;
  entry.window = parent->window;
  wxMenu* into = parent->menu;
  parent->children.push_back(id);
  Entry& made = entries_[id] = std::move(entry);
  wxLogNull quiet;  // a shortcut wx cannot read is shown as text, without a complaint
  switch (made.kind) {
    case Kind::kMenu:
      made.menu = new wxMenu;
      made.item = into->AppendSubMenu(made.menu, Label(made.caption, {}));
      break;
    case Kind::kSeparator:
      made.item = into->AppendSeparator();
      break;
    case Kind::kItem:
      made.item = MakeItem(id, into);
      into->Append(made.item);
      break;
  }
  return id;
}

wxMenuItem* WxMenus::MakeItem(MenuId id, wxMenu* into) {
  const Entry& entry = entries_.at(id);
  return new wxMenuItem(into, kFirstNativeId + id, Label(entry.caption, entry.shortcut), wxString(),
                        entry.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
}

MenuId WxMenus::AppendSubmenu(MenuId parent, ustring_view caption) {
  return Add(parent, MakeEntry(Kind::kMenu, caption, u""));
}

MenuId WxMenus::AppendItem(MenuId parent, ustring_view caption, ustring_view shortcut) {
  return Add(parent, MakeEntry(Kind::kItem, caption, shortcut));
}

MenuId WxMenus::AppendSeparator(MenuId parent) {
  return Add(parent, MakeEntry(Kind::kSeparator, u"", u""));
}

int WxMenus::Position(MenuId id) {
  const Entry& entry = entries_.at(id);
  const std::vector<MenuId>& siblings =
      entry.parent == kNoMenu ? bars_[entry.window].menus : entries_.at(entry.parent).children;
  int position = 0;
  for (const MenuId sibling : siblings) {
    if (sibling == id) break;
    if (entries_.at(sibling).shown) ++position;
  }
  return position;
}

void WxMenus::Detach(MenuId id) {
  Entry& entry = entries_.at(id);
  if (entry.parent == kNoMenu) {
    Bar& bar = bars_[entry.window];
    bar.bar->Remove(Position(id));
    return;
  }
  entries_.at(entry.parent).menu->Remove(entry.item);
}

void WxMenus::Attach(MenuId id) {
  Entry& entry = entries_.at(id);
  const int position = Position(id);
  if (entry.parent == kNoMenu) {
    wxMenuBar* bar = bars_[entry.window].bar;
    bar->Insert(position, entry.menu, ToWx(entry.caption));
    bar->EnableTop(position, entry.enabled);
    return;
  }
  wxMenu* into = entries_.at(entry.parent).menu;
  into->Insert(position, entry.item);
  if (entry.kind != Kind::kSeparator) entry.item->Enable(entry.enabled);
  if (entry.checkable) entry.item->Check(entry.checked);
}

bool WxMenus::SetChecked(MenuId id, bool checked) {
  Entry* entry = Find(id);
  if (!entry || entry->kind != Kind::kItem) return false;
  entry->checked = checked;
  if (!entry->checkable) {
    if (!checked) return true;
    // wx shows a check mark only on a check item: the item is made again as one, in its place.
    wxMenu* into = entries_.at(entry->parent).menu;
    const bool shown = entry->shown;
    if (shown) into->Remove(entry->item);
    delete entry->item;
    entry->checkable = true;
    entry->item = MakeItem(id, into);
    if (shown) {
      into->Insert(Position(id), entry->item);
      entry->item->Enable(entry->enabled);
    }
  }
  if (entry->shown) entry->item->Check(checked);
  return true;
}

bool WxMenus::SetEnabled(MenuId id, bool enabled) {
  Entry* entry = Find(id);
  if (!entry) return false;
  entry->enabled = enabled;
  if (!entry->shown) return true;
  if (entry->parent == kNoMenu) {
    bars_[entry->window].bar->EnableTop(Position(id), enabled);
  } else if (entry->kind != Kind::kSeparator) {
    entry->item->Enable(enabled);
  }
  return true;
}

bool WxMenus::SetShown(MenuId id, bool shown) {
  Entry* entry = Find(id);
  if (!entry) return false;
  if (entry->shown == shown) return true;
  if (shown) {
    entry->shown = true;
    Attach(id);
  } else {
    Detach(id);
    entry->shown = false;
  }
  return true;
}

bool WxMenus::SetCaption(MenuId id, ustring_view caption) {
  Entry* entry = Find(id);
  if (!entry || entry->kind == Kind::kSeparator) return false;
  entry->caption = ustring(caption);
  if (entry->parent == kNoMenu) {
    if (entry->shown) bars_[entry->window].bar->SetMenuLabel(Position(id), ToWx(caption));
    return true;
  }
  wxLogNull quiet;
  entry->item->SetItemLabel(Label(entry->caption, entry->shortcut));
  return true;
}

wxMenu* WxMenus::CopyForPopup(MenuId id) {
  auto* copy = new wxMenu;
  wxLogNull quiet;
  for (const MenuId child : entries_.at(id).children) {
    const Entry& entry = entries_.at(child);
    if (!entry.shown) continue;
    wxMenuItem* item = nullptr;
    switch (entry.kind) {
      case Kind::kSeparator:
        copy->AppendSeparator();
        continue;
      case Kind::kMenu:
        item = copy->AppendSubMenu(CopyForPopup(child), Label(entry.caption, {}));
        break;
      case Kind::kItem:
        item = copy->Append(kFirstNativeId + child, Label(entry.caption, entry.shortcut),
                            wxString(), entry.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
        if (entry.checkable) item->Check(entry.checked);
        break;
    }
    item->Enable(entry.enabled);
  }
  return copy;
}

bool WxMenus::Popup(MenuId id, std::optional<MenuPoint> at) {
  Entry* entry = Find(id);
  if (!entry || entry->kind != Kind::kMenu) return false;
  auto* frame = dynamic_cast<wxFrame*>(widgets_.NativeOf(entry->window));
  if (!frame) return false;
  // A run driven by an events file chooses from the menu by the file's next line.
  if (scripted_) return true;
  widgets_.ApplyPending();
  std::unique_ptr<wxMenu> copy(CopyForPopup(id));
  frame->PopupMenu(copy.get(),
                   at ? frame->ScreenToClient(wxPoint(at->x, at->y)) : wxDefaultPosition);
  return true;
}

void WxMenus::Forget(MenuId id) {
  const auto found = entries_.find(id);
  if (found == entries_.end()) return;
  for (const MenuId child : found->second.children) Forget(child);
  entries_.erase(found);
}

void WxMenus::DestroyMenus(WidgetId window) {
  const auto found = bars_.find(window);
  if (found == bars_.end()) return;
  // Entries taken out of their menus belong to nobody else.
  for (auto& [id, entry] : entries_) {
    if (entry.window != window || entry.shown) continue;
    if (entry.parent == kNoMenu) {
      delete entry.menu;
    } else {
      delete entry.item;
    }
  }
  if (auto* frame = dynamic_cast<wxFrame*>(widgets_.NativeOf(window))) {
    frame->SetMenuBar(nullptr);
    delete found->second.bar;
  }
  for (const MenuId menu : found->second.menus) Forget(menu);
  bars_.erase(found);
}

void WxMenus::OnMenu(WidgetId window, wxCommandEvent& event) {
  const MenuId id = event.GetId() - kFirstNativeId;
  Entry* entry = Find(id);
  if (!entry || entry->kind != Kind::kItem || entry->window != window) {
    // A tool of a tool bar or any other command of the frame.
    event.Skip();
    return;
  }
  // The toolkit turns a check item's mark when it is chosen; the mark is the script's to set.
  if (entry->checkable && entry->shown) entry->item->Check(entry->checked);
  if (sink_) sink_->OnMenuChosen(window, id);
}

bool WxMenus::SimulateChoose(MenuId id) {
  Entry* entry = Find(id);
  if (!entry || entry->kind != Kind::kItem) return false;
  for (MenuId at = id; at != kNoMenu;) {
    const Entry& step = entries_.at(at);
    if (!step.shown || !step.enabled) return false;
    at = step.parent;
  }
  auto* frame = dynamic_cast<wxFrame*>(widgets_.NativeOf(entry->window));
  if (!frame) return false;
  wxCommandEvent event(wxEVT_MENU, kFirstNativeId + id);
  event.SetEventObject(entry->item->GetMenu());
  event.SetInt(entry->checked);
  frame->ProcessWindowEvent(event);
  return true;
}

}  // namespace wagora::platform
