// The headless menus and tray icon: the same rules as the native ones, kept in memory.
#include "platform/headless/headless_menus.h"

#include "platform/file_system.h"

namespace wagora::platform {

// The parent must be an existing menu; an item, a separator or an unknown id gives kNoMenu. The
// new entry takes its parent's window, so DestroyMenus for that window removes it together with
// its bar menu.
MenuId HeadlessMenus::Add(MenuId parent, Kind kind, ustring_view caption) {
  const auto found = entries_.find(parent);
  if (found == entries_.end() || found->second.kind != Kind::kMenu) return kNoMenu;
  const WidgetId window = found->second.window;
  // Ids come from a counter that only goes up, so an id is not given again even after
  // DestroyMenus.
  const MenuId id = nextId_++;
  // The new entry may move the others: nothing found before it is used after.
  Entry& entry = entries_[id];
  entry.kind = kind;
  entry.parent = parent;
  entry.window = window;
  entry.caption = ustring(caption);
  return id;
}

// A bar menu has no parent, and any window id other than kNoWidget is accepted.
MenuId HeadlessMenus::AppendMenu(WidgetId window, ustring_view caption) {
  if (window == kNoWidget) return kNoMenu;
  const MenuId id = nextId_++;
  Entry& entry = entries_[id];
  entry.kind = Kind::kMenu;
  entry.window = window;
  entry.caption = ustring(caption);
  return id;
}

MenuId HeadlessMenus::AppendSubmenu(MenuId parent, ustring_view caption) {
  return Add(parent, Kind::kMenu, caption);
}

// The shortcut is not kept.
MenuId HeadlessMenus::AppendItem(MenuId parent, ustring_view caption, ustring_view) {
  return Add(parent, Kind::kItem, caption);
}

MenuId HeadlessMenus::AppendSeparator(MenuId parent) {
  return Add(parent, Kind::kSeparator, u"");
}

// Only items can be checked; menus and separators give false.
bool HeadlessMenus::SetChecked(MenuId entry, bool checked) {
  const auto found = entries_.find(entry);
  if (found == entries_.end() || found->second.kind != Kind::kItem) return false;
  found->second.checked = checked;
  return true;
}

bool HeadlessMenus::SetEnabled(MenuId entry, bool enabled) {
  const auto found = entries_.find(entry);
  if (found == entries_.end()) return false;
  found->second.enabled = enabled;
  return true;
}

bool HeadlessMenus::SetShown(MenuId entry, bool shown) {
  const auto found = entries_.find(entry);
  if (found == entries_.end()) return false;
  found->second.shown = shown;
  return true;
}

bool HeadlessMenus::SetCaption(MenuId entry, ustring_view caption) {
  const auto found = entries_.find(entry);
  if (found == entries_.end() || found->second.kind == Kind::kSeparator) return false;
  found->second.caption = ustring(caption);
  return true;
}

// Nothing is drawn and the position is ignored. The call is true just when the id names a menu.
bool HeadlessMenus::Popup(MenuId menu, std::optional<MenuPoint>) {
  const auto found = entries_.find(menu);
  return found != entries_.end() && found->second.kind == Kind::kMenu;
}

void HeadlessMenus::DestroyMenus(WidgetId window) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.second.window == window; });
}

// For an item in a submenu of a bar menu, the walk checks the item, the submenu and the bar menu.
// Any of them hidden or disabled ends it with false and no event.
bool HeadlessMenus::SimulateChoose(MenuId item) {
  const auto found = entries_.find(item);
  if (found == entries_.end() || found->second.kind != Kind::kItem) return false;
  // A person reaches an item only through menus that are there and enabled.
  for (MenuId at = item; at != kNoMenu;) {
    // Each parent is found, because an entry shares its parent's window and DestroyMenus removes
    // them together.
    const Entry& entry = entries_.at(at);
    if (!entry.shown || !entry.enabled) return false;
    at = entry.parent;
  }
  if (sink_) sink_->OnMenuChosen(found->second.window, item);
  return true;
}

// An empty path keeps the previous icon but still updates the tip and shows the icon.
bool HeadlessTray::Show(const std::string& iconFile, ustring_view toolTip) {
  // As in real windows, an icon that is no readable file leaves the icon as it was.
  if (!iconFile.empty() && !StatusOf(iconFile).isFile) return false;
  if (!iconFile.empty()) iconFile_ = iconFile;
  toolTip_ = ustring(toolTip);
  shown_ = true;
  return true;
}

bool HeadlessTray::SetToolTip(ustring_view toolTip) {
  toolTip_ = ustring(toolTip);
  return true;
}

// The balloon is not stored; it succeeds only while the icon is shown.
bool HeadlessTray::ShowBalloon(ustring_view, ustring_view, int, int) {
  return shown_;
}

// Clicks reach the sink only while the icon is shown.
bool HeadlessTray::SimulateClick(TrayClick click) {
  if (!shown_) return false;
  if (sink_) sink_->OnTrayClick(click);
  return true;
}

}  // namespace wagora::platform
