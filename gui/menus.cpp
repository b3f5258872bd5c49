// Menus of windows. 作れ builds them in order: メニュー + name opens a new menu of the current
// window's bar, サブメニュー + text adds to the menu or submenu open now (an item, "-" for a
// separator, ">" + name to open a submenu, "<" to close one level per "<"). Each item is known by
// its path, the names of its menus and its own joined by の, which names its procedure
// (ウィンドウ1のファイルの開くをクリック) and its properties (メニューのファイルの開くのチェック).
#include "gui/menus.h"

#include <unordered_map>
#include <vector>

#include "gui/event_sink.h"
#include "gui/plain_objects.h"
#include "gui/registry.h"

namespace wagora::gui {

namespace {

using platform::kNoMenu;
using platform::kNoWidget;
using platform::MenuId;
using platform::WidgetId;

struct MenuEntry {
  static MenuEntry Of(MenuId id, ustring text, ustring treePath, bool isMenu) {
    MenuEntry entry;
    entry.id = id;
    entry.text = std::move(text);
    entry.treePath = std::move(treePath);
    entry.isMenu = isMenu;
    return entry;
  }
  MenuId id = kNoMenu;
  ustring text;      // the caption, without its shortcut
  ustring treePath;  // ファイルの最近のa
  bool isMenu = false;
  bool separator = false;
  bool check = false;
  bool enable = true;
  bool visible = true;
};

struct MenuState {
  std::unordered_map<WidgetId, std::vector<MenuEntry>> windows;
  // The menu and submenus open for building, deepest last, with their names, in the window
  // `building`.
  std::vector<MenuId> levels;
  std::vector<ustring> path;
  WidgetId building = kNoWidget;
};

MenuState& State() {
  static MenuState state;
  return state;
}

platform::MenuService& Menus() {
  return Ui().Menus();
}

bool IsOpening(char16_t c) {
  return c == u'>' || c == u'＞';
}

bool IsClosing(char16_t c) {
  return c == u'<' || c == u'＜';
}

ustring JoinedPath(const std::vector<ustring>& names) {
  ustring joined;
  for (const ustring& name : names) {
    if (!joined.empty()) joined += u"の";
    joined += name;
  }
  return joined;
}

void MakeMenu(ustring_view rest) {
  MenuState& state = State();
  const ustring name = EvaluateCopy(TrimAllBlanks(rest));
  GuiWindow& window = CurrentWindow();
  const MenuId id = Menus().AppendMenu(window.id, name);
  // The window system's failures while building menus are not the script's to handle.
  if (id == kNoMenu) return;
  state.windows[window.id].push_back(MenuEntry::Of(id, name, name, true));
  // A menu of the bar starts the levels afresh: what follows goes into it.
  state.building = window.id;
  state.levels = {id};
  state.path = {name};
}

void MakeSubmenuLine(ustring_view rest) {
  MenuState& state = State();
  const ustring text = TrimAllBlanks(rest);
  if (state.levels.empty()) {
    // No menu is open to put it in.
    ShowCatalogueError(ErrorId::CannotCreateObject, kIconError, u"サブメニュー" + text);
    return;
  }
  std::vector<MenuEntry>& entries = state.windows[state.building];
  if (!text.empty() && IsClosing(text[0])) {
    const auto count = std::count(text.begin(), text.end(), text[0]);
    // The menu of the bar stays open: only submenus close.
    for (long i = 0; i < count && state.levels.size() > 1; ++i) {
      state.levels.pop_back();
      state.path.pop_back();
    }
    return;
  }
  if (!text.empty() && IsOpening(text[0])) {
    const ustring name = EvaluateCopy(ustring_view(text).substr(1));
    const MenuId id = Menus().AppendSubmenu(state.levels.back(), name);
    if (id == kNoMenu) return;
    state.path.push_back(name);
    entries.push_back(MenuEntry::Of(id, name, JoinedPath(state.path), true));
    state.levels.push_back(id);
    return;
  }
  // A lone minus would evaluate to nothing: as written, it is the separator.
  const bool minus = text == u"-" || text == u"－";
  const ustring value = minus ? ustring(u"-") : EvaluateCopy(text);
  if (value == u"-") {
    const MenuId id = Menus().AppendSeparator(state.levels.back());
    if (id == kNoMenu) return;
    entries.push_back(MenuEntry::Of(id, {}, {}, false));
    entries.back().separator = true;
    return;
  }
  // A tab parts the caption from the shortcut shown at its right.
  const size_t tab = value.find(u'\t');
  const ustring caption = value.substr(0, tab);
  const ustring shortcut = tab == ustring::npos ? ustring() : value.substr(tab + 1);
  const MenuId id = Menus().AppendItem(state.levels.back(), caption, shortcut);
  if (id == kNoMenu) return;
  entries.push_back(MenuEntry::Of(id, caption, JoinedPath(state.path) + u"の" + caption, false));
}

// The window's name as its procedures begin: the registered name, or the window word of the
// main window (ウィンドウのファイルの開くをクリック).
ustring WindowHead(const GuiWindow& window) {
  return window.tag.empty() ? window.type : window.tag;
}

int WindowsWithMenus() {
  int count = 0;
  for (const auto& [id, entries] : State().windows) {
    if (!entries.empty() && WindowOfWidget(id)) ++count;
  }
  return count;
}

MenuEntry* FindEntry(WidgetId window, MenuId id) {
  const auto found = State().windows.find(window);
  if (found == State().windows.end()) return nullptr;
  for (MenuEntry& entry : found->second) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

MenuEntry* FindByPath(WidgetId window, ustring_view path) {
  const auto found = State().windows.find(window);
  if (found == State().windows.end()) return nullptr;
  for (MenuEntry& entry : found->second) {
    if (!entry.separator && entry.treePath == path) return &entry;
  }
  return nullptr;
}

// A chosen item runs the procedure of its window and path. Where one window alone has menus, a
// procedure named by the path alone runs too, and the script is told to name the window.
void MenuCommand(WidgetId windowId, MenuId id) {
  const MenuEntry* entry = FindEntry(windowId, id);
  GuiWindow* window = WindowOfWidget(windowId);
  if (!entry || !window || StopRequested()) return;
  const ustring path = entry->treePath;
  const ustring named = WindowHead(*window) + u"の" + path + u"をクリック";
  const ObjectRef object{window, kNoWidget};
  if (RunEventProcedures(object, {named})) return;
  if (WindowsWithMenus() == 1 && RunEventProcedures(object, {path + u"をクリック"}))
    ShowCatalogueError(ErrorId::MenuProcedureWithoutWindow, kIconWarning, named);
}

class MenuSink final : public platform::MenuEventSink {
 public:
  void OnMenuChosen(WidgetId window, MenuId item) override { MenuCommand(window, item); }
};

// The pseudo-object メニュー: its property names an item of the current window by its path and
// a word, split at the last の (ファイルの開くのチェック).
class MenuObject final : public PlainObject {
 public:
  const ustring& Name() const override { return name_; }

  PlainAccess Read(ustring_view property, ustring& value) override {
    ustring word;
    MenuEntry* entry = Item(property, word);
    if (!entry) return PlainAccess::kReported;
    if (word == u"チェック") {
      value = entry->check ? u"1" : u"0";
    } else if (word == u"有効") {
      value = entry->enable ? u"1" : u"0";
    } else if (word == u"表示") {
      value = entry->visible ? u"1" : u"0";
    } else if (word == u"名前") {
      value = entry->text;
    } else {
      ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, word);
      return PlainAccess::kReported;
    }
    return PlainAccess::kOk;
  }

  PlainAccess Write(ustring_view property, const ustring& value) override {
    ustring word;
    MenuEntry* entry = Item(property, word);
    if (!entry) return PlainAccess::kReported;
    const bool on = ToNumber(value) != 0;
    if (word == u"チェック") {
      if (Menus().SetChecked(entry->id, on)) entry->check = on;
    } else if (word == u"有効") {
      if (Menus().SetEnabled(entry->id, on)) entry->enable = on;
    } else if (word == u"表示") {
      if (Menus().SetShown(entry->id, on)) entry->visible = on;
    } else if (word == u"名前") {
      // The caption changes; the path, and so the procedure, stays.
      if (Menus().SetCaption(entry->id, value)) entry->text = value;
    } else {
      ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, word);
      return PlainAccess::kReported;
    }
    return PlainAccess::kOk;
  }

 private:
  static MenuEntry* Item(ustring_view property, ustring& word) {
    const size_t split = FindLastOutside(property, u"の");
    if (split == 0) {
      ShowCatalogueError(ErrorId::MenuItemMissing, kIconError);
      return nullptr;
    }
    const ustring path = TrimAllBlanks(property.substr(0, split - 1));
    word = TrimAllBlanks(property.substr(split));
    MenuEntry* entry = FindByPath(CurrentWindow().id, path);
    if (!entry) ShowCatalogueError(ErrorId::NoSuchItem, kIconError, path);
    return entry;
  }

  ustring name_ = u"メニュー";
};

std::shared_ptr<PlainObject> MakeMenuObject() {
  return std::make_shared<MenuObject>();
}

// 「Ｘ」をポップアップメニュー: opens the current window's menu Ｘ at the mouse, or at the screen
// position given after で (x,y).
void PopupMenuCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  const ustring name = TrimAllBlanks(WrittenWord(record.Object));
  const auto found = State().windows.find(CurrentWindow().id);
  const MenuEntry* menu = nullptr;
  if (found != State().windows.end()) {
    for (const MenuEntry& entry : found->second) {
      if (entry.isMenu && entry.text == name) {
        menu = &entry;
        break;
      }
    }
  }
  if (!menu) {
    ShowCatalogueError(ErrorId::NoSuchItem, kIconError, name);
    return;
  }
  std::optional<platform::MenuPoint> at;
  if (!slots[0].empty()) {
    const ustring position = EvaluateCopy(slots[0]);
    const size_t comma = position.find(u',');
    if (comma == ustring::npos) {
      ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError, position);
      return;
    }
    const auto x = ToInt32(ToNumber(ustring_view(position).substr(0, comma)));
    const auto y = ToInt32(ToNumber(ustring_view(position).substr(comma + 1)));
    if (!x || !y) {
      ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError, position);
      return;
    }
    at = platform::MenuPoint{*x, *y};
  }
  Menus().Popup(menu->id, at);
}

const HandlerRow kRows[] = {
    {u"ポップアップメニュー", PopupMenuCommand},
};

const PseudoObjectRow kPseudoObjects[] = {
    {u"メニュー", MakeMenuObject},
};

const MadeByWordRow kMadeByWords[] = {
    {u"メニュー", MakeMenu},
    {u"サブメニュー", MakeSubmenuLine},
};

}  // namespace

const std::span<const HandlerRow> kMenuCommandTable(kRows);

void RegisterMenuWords() {
  RegisterPseudoObjects(kPseudoObjects);
  RegisterMadeByWord(kMadeByWords);
}

void InstallMenuSink() {
  static MenuSink sink;
  Ui().Menus().SetEventSink(&sink);
}

void ForgetMenusOf(WidgetId window) {
  MenuState& state = State();
  if (!state.windows.contains(window)) return;
  Menus().DestroyMenus(window);
  state.windows.erase(window);
  if (state.building == window) {
    state.levels.clear();
    state.path.clear();
    state.building = kNoWidget;
  }
}

bool ChooseMenuItem(ustring_view path) {
  MenuState& state = State();
  std::vector<WidgetId> order = {ActiveWindow().id};
  for (const auto& [id, entries] : state.windows) order.push_back(id);
  for (const WidgetId id : order) {
    const GuiWindow* window = WindowOfWidget(id);
    if (!window) continue;
    const ustring head = WindowHead(*window) + u"の";
    const ustring_view own = StartsWith(path, head) ? path.substr(head.size()) : path;
    for (const ustring_view candidate : {path, own}) {
      if (const MenuEntry* entry = FindByPath(id, candidate); entry && !entry->isMenu)
        return Menus().SimulateChoose(entry->id);
    }
  }
  return false;
}

}  // namespace wagora::gui
