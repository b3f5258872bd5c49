// The object registry: looking names up, making windows and controls, removing them.
#include "gui/registry.h"

#include "engine/api.h"
#include "gui/dialog_object.h"
#include "gui/docking.h"
#include "gui/menus.h"
#include "gui/timers.h"

namespace wagora::gui {

namespace {

using platform::kNoWidget;
using platform::PropertyValue;
using platform::WidgetKind;
using platform::WidgetProperty;

struct Registry {
  // Every window made in the run; a closed window stays here with no widget, so that a pronoun
  // still holding it finds it closed rather than freed.
  std::vector<std::unique_ptr<GuiWindow>> windows;
  GuiWindow* main = nullptr;
  GuiWindow* current = nullptr;
  // The windows by NameKey of their registered names.
  std::unordered_map<ustring, GuiWindow*> global;
  std::unordered_map<WidgetId, ControlInfo> controls;
  ObjectRef sono;
  ObjectRef kono;
  bool bridgeMade = false;  // whether a plug-in bridge was made in the run
};

Registry& State() {
  static Registry registry;
  return registry;
}

platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

GuiWindow* NewWindow(platform::WindowStyle style, ustring_view type) {
  const WidgetId id = Widgets().CreateWindow(style);
  if (id == kNoWidget) return nullptr;
  auto window = std::make_unique<GuiWindow>();
  window->id = id;
  window->type = ustring(type);
  GuiWindow* made = window.get();
  State().windows.push_back(std::move(window));
  return made;
}

// Where a name splits at "の": the first one at the second character or later that is not inside
// brackets; npos when there is none.
size_t SplitPoint(ustring_view text) {
  const size_t hit = FindNextOutside(text, u"の", 1);
  return hit == 0 ? ustring::npos : hit - 1;
}

bool Alive(const ObjectRef& object) {
  if (object.plain) return true;
  return object && object.window->id != kNoWidget &&
         (object.control == kNoWidget || State().controls.contains(object.control)) &&
         (object.timer == 0 || TimerExists(object.timer));
}

GuiWindow* FindGlobal(ustring_view key) {
  const auto found = State().global.find(ustring(key));
  return found == State().global.end() ? nullptr : found->second;
}

ObjectRef FindInWindow(GuiWindow& window, const ustring& key) {
  if (const auto found = window.objects.find(key); found != window.objects.end())
    return {&window, found->second};
  if (const auto plain = window.plainObjects.find(key); plain != window.plainObjects.end())
    return {&window, kNoWidget, plain->second};
  return {};
}

// A window's name: its word and the number its rest gives; a rest that gives no number (an
// empty one, or ウィンドウＡ while Ａ holds no number) leaves the word alone.
ustring WindowName(const WindowWordRow& word, ustring_view name) {
  const NumberedName numbered = Canonical(word.word, name);
  return numbered.numbered ? numbered.canonical : ustring(word.word);
}

// ウィンドウ and ウィンドウ0 are the main window unless the script named a window so; the others
// are found by their names.
GuiWindow* FindWindowNamed(const WindowWordRow& word, ustring_view name) {
  const ustring windowName = WindowName(word, name);
  if (GuiWindow* registered = FindGlobal(NameKey(windowName))) return registered;
  if (word.style == platform::WindowStyle::kNormal &&
      (windowName == u"ウィンドウ" || windowName == u"ウィンドウ0"))
    return &MainWindow();
  return nullptr;
}

WidgetId NewControl(GuiWindow& window, const KindRow& kind, int number, const ustring& name) {
  const WidgetId id = Widgets().CreateControl(kind.kind, window.id);
  if (id == kNoWidget) return kNoWidget;
  if (!kind.caption.empty()) Widgets().Set(id, WidgetProperty::kText, ustring(kind.caption));
  State().controls[id] = {&window, &kind, number};
  const ustring key = NameKey(name);
  if (const auto old = window.objects.find(key); old != window.objects.end()) {
    // A name given again moves to the new control; the old one stays, nameless.
    window.objects.erase(old);
  }
  window.objects[key] = id;
  window.aliases.emplace(id, name);
  return id;
}

int IntOf(WidgetId widget, WidgetProperty property) {
  PropertyValue value;
  if (Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return 0;
  return std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
}

// The state the script asked a window to be shown in (its 初期状態).
void ApplyInitialState(GuiWindow& window) {
  switch (window.initialState) {
    case 1: {
      const platform::ScreenPoint screen = Ui().ScreenSize();
      Widgets().Set(window.id, WidgetProperty::kX,
                    (screen.x - IntOf(window.id, WidgetProperty::kWidth)) / 2);
      Widgets().Set(window.id, WidgetProperty::kY,
                    (screen.y - IntOf(window.id, WidgetProperty::kHeight)) / 2);
      break;
    }
    case 2:
      Widgets().Set(window.id, WidgetProperty::kWindowState, 2);
      break;
    case 3:
      Widgets().Set(window.id, WidgetProperty::kWindowState, 1);
      break;
    default:
      break;
  }
}

// The window before the "の" of a path: a window the script made, or the main window by its
// word (ウィンドウのボタン1 finds the main window's button while another window is current).
GuiWindow* PathWindow(const ustring& key) {
  if (GuiWindow* window = FindGlobal(key)) return window;
  if (key == u"ウィンドウ" || key == u"ウィンドウ0") return &MainWindow();
  return nullptr;
}

// The object of a widget: a control with its window, or a window.
ObjectRef ObjectOfWidget(WidgetId widget) {
  if (const ControlInfo* info = FindControlInfo(widget)) return {info->window, widget};
  for (const auto& window : State().windows) {
    if (window->id == widget && widget != kNoWidget) return {window.get(), kNoWidget};
  }
  return {};
}

// The names that are no registered names: the focused control, the active window, the main
// window, a window by its word, a drive, an object by its kind word.
ObjectRef FindSpecial(const ustring& name, const ustring& key) {
  if (name == kDialogWord) return {nullptr, kNoWidget, DialogObject()};
  if (const PseudoObjectRow* pseudo = PseudoObjectOf(name))
    return {nullptr, kNoWidget, pseudo->make()};
  if (name == kActiveWord) return ObjectOfWidget(Widgets().FocusedWidget());
  if (name == u"アクティブウィンドウ") return {&ActiveWindow(), kNoWidget};
  if (key == u"ウィンドウ0") return {&MainWindow(), kNoWidget};
  if (const WindowWordRow* word = WindowWordOfName(name)) {
    if (GuiWindow* window = FindWindowNamed(*word, name)) return {window, kNoWidget};
    return {};
  }
  if (StartsWith(name, kDriveWord) && !KindOfName(name)) {
    const ustring written = NameKey(EvaluateCopy(TrimAllBlanks(name.substr(kDriveWord.size()))));
    if (auto drive = MakeDriveObject(name, written)) return {nullptr, kNoWidget, std::move(drive)};
    return {};
  }
  GuiWindow& window = CurrentWindow();
  if (StartsWith(name, kExtensionWord)) {
    const NumberedName numbered = Canonical(kExtensionWord, name);
    ObjectRef found = FindInWindow(window, NameKey(numbered.canonical));
    if (!found && numbered.number == 0) found = CreateObject(numbered.canonical, u"", false);
    return found;
  }
  if (const KindRow* kind = KindOfName(name)) {
    const NumberedName numbered = Canonical(kind->word, name, KindName(*kind));
    ObjectRef found = FindInWindow(window, NameKey(numbered.canonical));
    // A kind word alone names element 0, the hidden template every kind has.
    if (!found && numbered.number == 0) {
      const WidgetId id = NewControl(window, *kind, 0, numbered.canonical);
      if (id != kNoWidget) {
        Widgets().Set(id, WidgetProperty::kVisible, false);
        found = {&window, id};
      }
    }
    return found;
  }
  return {};
}

}  // namespace

GuiWindow& MainWindow() {
  Registry& state = State();
  if (!state.main) {
    state.main = NewWindow(platform::WindowStyle::kNormal, u"ウィンドウ");
    if (!state.current) state.current = state.main;
  }
  return *state.main;
}

GuiWindow* MainWindowIfMade() {
  return State().main;
}

GuiWindow& CurrentWindow() {
  Registry& state = State();
  if (!state.current || state.current->id == kNoWidget) state.current = &MainWindow();
  return *state.current;
}

void SetCurrentWindow(GuiWindow& window) {
  State().current = &window;
}

ObjectRef& Sono() {
  return State().sono;
}

ObjectRef& Kono() {
  return State().kono;
}

const ControlInfo* FindControlInfo(WidgetId control) {
  const auto found = State().controls.find(control);
  return found == State().controls.end() ? nullptr : &found->second;
}

GuiWindow* WindowOfWidget(WidgetId widget) {
  if (const ControlInfo* info = FindControlInfo(widget)) return info->window;
  for (const auto& window : State().windows) {
    if (window->id == widget) return window.get();
  }
  return nullptr;
}

bool MayNameObject(ustring_view name) {
  while (!name.empty() && (name.front() == u' ' || name.front() == u'　')) name.remove_prefix(1);
  if (name.empty()) return false;
  if (name[0] == u'そ' || name[0] == u'こ') return true;
  const Registry& state = State();
  if (!state.controls.empty() || !state.global.empty() || state.bridgeMade) return true;
  return LooksLikeObjectName(name);
}

ObjectRef FindObject(ustring_view written, bool quiet) {
  Registry& state = State();
  const ustring name = TrimAllBlanks(written);
  if (name.empty()) {
    if (!quiet) ShowCatalogueError(ErrorId::MissingObject, kIconError);
    return {};
  }
  ObjectRef found;
  // Only the first character is looked at: any name beginning with そ or こ means その or この.
  if (name[0] == u'そ' || name[0] == u'こ') {
    const ObjectRef& pronoun = name[0] == u'そ' ? state.sono : state.kono;
    if (Alive(pronoun)) found = pronoun;
  } else {
    const ustring key = NameKey(name);
    if (GuiWindow* window = FindGlobal(key)) {
      found = {window, kNoWidget};
    } else if (state.main || state.current) {
      found = FindInWindow(CurrentWindow(), key);
    }
    // A path (ウィンドウ2のボタン1) is looked up in its window alone: the rules of words below
    // would read "2のボタン1" as a window's number.
    const size_t split = SplitPoint(name);
    if (!found && split != ustring::npos) {
      if (GuiWindow* window = PathWindow(NameKey(name.substr(0, split)))) {
        found = FindInWindow(*window, NameKey(name.substr(split + 1)));
      }
    } else if (!found) {
      found = FindSpecial(name, key);
    }
  }
  if (!found) found = FindTimer(name);
  if (found) {
    // A window found by any name is the one new controls go into.
    if (found.IsWindow()) state.current = found.window;
    state.sono = found;
    return found;
  }
  if (!quiet) ShowCatalogueError(ErrorId::ObjectNotFound, kIconError, name);
  return {};
}

ObjectRef FindExtObject(ustring_view written) {
  Registry& state = State();
  const ustring name = TrimAllBlanks(written);
  if (name.empty()) return {};
  ObjectRef found;
  if (name[0] == u'そ' || name[0] == u'こ') {
    const ObjectRef& pronoun = name[0] == u'そ' ? state.sono : state.kono;
    if (Alive(pronoun)) found = pronoun;
  } else {
    found = FindInWindow(CurrentWindow(), NameKey(name));
    const size_t split = SplitPoint(name);
    if (!found && split != ustring::npos) {
      if (GuiWindow* window = FindGlobal(NameKey(name.substr(0, split)))) {
        found = FindInWindow(*window, NameKey(name.substr(split + 1)));
      }
    }
  }
  if (!found.plain || !found.plain->IsPluginBridge()) return {};
  state.sono = found;
  return found;
}

bool AnyPluginBridge() {
  return State().bridgeMade;
}

std::optional<PropertyPath> SplitObjectPath(ustring_view text, bool quiet) {
  const size_t split = SplitPoint(text);
  if (split == ustring::npos) return std::nullopt;
  PropertyPath path;
  path.objectName = TrimAllBlanks(text.substr(0, split));
  path.property = TrimAllBlanks(text.substr(split + 1));
  path.object = FindObject(path.objectName, quiet);
  if (!path.object) return path;
  // A window's path may go one level deeper: ウィンドウ2のボタン1の幅 is the button's width.
  if (path.object.IsWindow()) {
    if (const size_t next = SplitPoint(path.property); next != ustring::npos) {
      const ObjectRef inner =
          FindInWindow(*path.object.window, NameKey(path.property.substr(0, next)));
      if (inner) {
        path.objectName += u"の" + path.property.substr(0, next);
        path.property = TrimAllBlanks(ustring_view(path.property).substr(next + 1));
        path.object = inner;
        State().sono = inner;
      }
    }
  }
  return path;
}

ObjectRef CreateObject(ustring_view kindText, ustring_view alias, bool visible) {
  Registry& state = State();
  const ustring text = TrimAllBlanks(kindText);
  if (IsTimerWord(text)) return CreateTimer(text, alias);
  // Menus are no objects of the registry: their family builds them in the current window.
  if (const MadeByWordRow* made = MadeByWordOf(text)) {
    made->make(ustring_view(text).substr(made->word.size()));
    return {};
  }
  if (const WindowWordRow* word = WindowWordOfName(text)) {
    GuiWindow* window = FindWindowNamed(*word, text);
    if (!window) {
      window = NewWindow(word->style, word->word);
      if (!window) {
        ShowCatalogueError(ErrorId::CannotCreateObject, kIconError, text);
        return {};
      }
      window->tag = alias.empty() ? WindowName(*word, text) : ustring(alias);
      state.global[NameKey(window->tag)] = window;
    }
    state.current = window;
    state.sono = {window, kNoWidget};
    if (visible) ShowWindow(*window);
    return {window, kNoWidget};
  }
  if (StartsWith(text, kExtensionWord)) {
    // A bridge without a plug-in: registered in the window under its name, with no widget.
    const ustring name = alias.empty() ? Canonical(kExtensionWord, text).canonical : ustring(alias);
    GuiWindow& window = CurrentWindow();
    ObjectRef made = FindInWindow(window, NameKey(name));
    if (!made.plain) {
      made = {&window, kNoWidget, MakeExtensionObject(name)};
      window.objects.erase(NameKey(name));
      window.plainObjects[NameKey(name)] = made.plain;
      state.bridgeMade = true;
    }
    state.sono = made;
    return made;
  }
  const KindRow* kind = KindToMake(text);
  if (!kind) {
    ShowCatalogueError(ErrorId::CannotCreateObject, kIconError, text);
    return {};
  }
  const NumberedName numbered = Canonical(kind->word, text, KindName(*kind));
  GuiWindow& window = CurrentWindow();
  ObjectRef made = FindInWindow(window, NameKey(alias.empty() ? numbered.canonical : alias));
  if (!made) {
    const WidgetId id = NewControl(window, *kind, numbered.number,
                                   alias.empty() ? numbered.canonical : ustring(alias));
    if (id == kNoWidget) {
      ShowCatalogueError(ErrorId::CannotCreateObject, kIconError, text);
      return {};
    }
    made = {&window, id};
    // Kinds that start docked (tool bars, status bars) take their edge at once.
    DockControl(id);
    // 使う leaves what it makes hidden.
    if (!visible) Widgets().Set(id, WidgetProperty::kVisible, false);
  }
  if (visible) {
    Widgets().Set(made.control, WidgetProperty::kVisible, true);
    // A control made to be seen shows the window it is in: a script that makes a button and
    // waits gets a window with the button.
    PropertyValue shown;
    if (Widgets().Get(window.id, WidgetProperty::kVisible, shown) ==
            platform::PropertyResult::kOk &&
        !std::get<bool>(shown)) {
      ShowWindow(window);
    }
  }
  state.sono = made;
  return made;
}

bool ShowWindow(GuiWindow& window, bool topmost, bool modal) {
  ApplyInitialState(window);
  State().current = &window;
  State().sono = {&window, kNoWidget};
  platform::WidgetService& widgets = Widgets();
  if (topmost) widgets.Set(window.id, WidgetProperty::kAlwaysOnTop, true);
  const bool shown = modal ? widgets.ShowModal(window.id)
                           : widgets.Set(window.id, WidgetProperty::kVisible, true) ==
                                 platform::PropertyResult::kOk;
  if (!shown) {
    ShowCatalogueError(
        ErrorId::UnknownCause, kIconError,
        u"ウィンドウ「" + ObjectName({&window, kNoWidget}) + u"」を表示できません。");
    return false;
  }
  if (modal) {
    // The script waits here while the window is on the screen; its events, and the lines of an
    // events file, run meanwhile. A wait that nothing could ever end (no person, no timer, no
    // events left) ends at once.
    WaitUntil(PassKind::kWait, 10, [&window] {
      PropertyValue visible;
      return window.id == kNoWidget ||
             Ui().Widgets().Get(window.id, WidgetProperty::kVisible, visible) !=
                 platform::PropertyResult::kOk ||
             !std::get<bool>(visible) || !EventsCanArrive();
    });
  }
  return true;
}

GuiWindow& ActiveWindow() {
  if (GuiWindow* window = WindowOfWidget(Widgets().FocusedWidget())) {
    if (window->id != kNoWidget) return *window;
  }
  for (const auto& window : State().windows) {
    PropertyValue active;
    if (window->id != kNoWidget &&
        Widgets().Get(window->id, WidgetProperty::kActive, active) ==
            platform::PropertyResult::kOk &&
        std::get<bool>(active))
      return *window;
  }
  return CurrentWindow();
}

ustring ObjectName(const ObjectRef& object) {
  if (object.plain) return object.plain->Name();
  if (!object) return {};
  if (object.control != kNoWidget) return ControlName(object.control);
  return object.window->tag.empty() ? object.window->type : object.window->tag;
}

bool AnyWindowShown(const GuiWindow* except) {
  for (const auto& window : State().windows) {
    PropertyValue shown;
    if (window.get() != except && window->id != kNoWidget &&
        Widgets().Get(window->id, WidgetProperty::kVisible, shown) ==
            platform::PropertyResult::kOk &&
        std::get<bool>(shown))
      return true;
  }
  return false;
}

void DeleteObject(const ObjectRef& object) {
  if (object.plain) {
    if (object.window) {
      std::erase_if(object.window->plainObjects,
                    [&](const auto& entry) { return entry.second == object.plain; });
    }
    return;
  }
  if (!Alive(object)) return;
  if (object.timer != 0) return DeleteTimer(object);
  if (object.control == kNoWidget) {
    Widgets().Set(object.window->id, WidgetProperty::kVisible, false);
    ForgetWindow(*object.window);
    return;
  }
  GuiWindow& window = *object.window;
  std::erase_if(window.objects, [&](const auto& entry) { return entry.second == object.control; });
  State().controls.erase(object.control);
  Widgets().Destroy(object.control);
}

void ForgetWindow(GuiWindow& window) {
  Registry& state = State();
  if (&window == state.main) return;  // the main window lives for the whole run
  for (const auto& [name, id] : window.objects) state.controls.erase(id);
  std::erase_if(state.controls, [&](const auto& entry) { return entry.second.window == &window; });
  std::erase_if(state.global, [&](const auto& entry) { return entry.second == &window; });
  ForgetMenusOf(window.id);
  Widgets().Destroy(window.id);
  window.id = kNoWidget;
  window.objects.clear();
  window.plainObjects.clear();
  if (state.current == &window) state.current = state.main;
}

ustring ControlName(WidgetId control) {
  const ControlInfo* info = FindControlInfo(control);
  if (!info) return {};
  if (const auto alias = info->window->aliases.find(control); alias != info->window->aliases.end())
    return alias->second;
  return ustring(KindName(*info->kind)) + NumberToText(info->number);
}

}  // namespace wagora::gui
