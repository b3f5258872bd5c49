// The object registry: the windows a script made, the controls of each window under the names
// the script gave them, and the pronoun objects その and この.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "gui/object_names.h"
#include "gui/plain_objects.h"
#include "platform/widgets.h"

namespace wagora::gui {

using platform::WidgetId;

// A window with the names of its controls.
struct GuiWindow {
  WidgetId id = platform::kNoWidget;
  ustring tag;                                    // its registered name; empty for the main window
  ustring type;                                   // its window word
  std::unordered_map<ustring, WidgetId> objects;  // by NameKey of the name
  std::unordered_map<WidgetId, ustring> aliases;  // the first name each control was given
  int initialState = 0;  // applied when shown: 0 as it is, 1 centred, 2 maximised, 3 minimised
  // Objects without a widget registered in the window (拡張オブジェクト1), by NameKey.
  std::unordered_map<ustring, std::shared_ptr<PlainObject>> plainObjects;
};

// What the registry knows about a control.
struct ControlInfo {
  GuiWindow* window = nullptr;
  const KindRow* kind = nullptr;
  int number = 0;  // its number in its kind (ボタン3 is 3)
};

// A window, a control, a timer, or an object without a widget; `control` is kNoWidget for the
// window itself and for a timer, whose `window` is the one it was made in. An object without a
// widget is `plain`, with the window it is registered in (or none).
struct ObjectRef {
  GuiWindow* window = nullptr;
  WidgetId control = platform::kNoWidget;
  std::shared_ptr<PlainObject> plain = nullptr;
  platform::TimerId timer = 0;
  explicit operator bool() const { return window != nullptr || plain != nullptr; }
  bool IsWindow() const { return window && control == platform::kNoWidget && !plain && !timer; }
  WidgetId Widget() const {
    if (plain) return platform::kNoWidget;
    return control != platform::kNoWidget ? control : window->id;
  }
};

// The main window, made hidden the first time it is needed.
GuiWindow& MainWindow();
// The main window when it has been made; null before.
GuiWindow* MainWindowIfMade();
// The window in which new controls are made and names are looked up first.
GuiWindow& CurrentWindow();
void SetCurrentWindow(GuiWindow& window);

ObjectRef& Sono();
ObjectRef& Kono();

const ControlInfo* FindControlInfo(WidgetId control);
// The window that owns a widget (the window itself or a control's window), or null.
GuiWindow* WindowOfWidget(WidgetId widget);

// Whether a name could find an object at all, decided without copying it: a pronoun, a kind or
// window word, or any name while the script has named objects. Expressions and assignments ask
// this first, so that names of variables cost next to nothing while no object exists.
bool MayNameObject(ustring_view name);

// The lookup of the executor's object commands: a plug-in bridge that `name` names, or nothing.
// It never reports: a pronoun that is not set names no bridge.
ObjectRef FindExtObject(ustring_view name);
// Whether any plug-in bridge has been made in the run (until then no statement can address one).
bool AnyPluginBridge();

// Looks a name up as statements and expressions write it. Unless `quiet`, a name that finds
// nothing reports its message. A found object becomes その.
ObjectRef FindObject(ustring_view name, bool quiet);
// The window path form for properties: ウィンドウ2のボタン1の幅 names the button.
struct PropertyPath {
  ObjectRef object;
  ustring objectName;
  ustring property;
};
std::optional<PropertyPath> SplitObjectPath(ustring_view text, bool quiet);

// Makes the window or control that `kindText` names (or returns the one that exists).
ObjectRef CreateObject(ustring_view kindText, ustring_view alias, bool visible);
// Removes a control (its name leaves its window), or closes a window.
void DeleteObject(const ObjectRef& object);
// A window closed by the user or the script: its name leaves the registry.
void ForgetWindow(GuiWindow& window);
// Whether any window of the script other than `except` is on the screen.
bool AnyWindowShown(const GuiWindow* except = nullptr);
// Shows a window (the script's 表示): kept above all others when `topmost`; when `modal` the
// other windows take no input and the script waits, with events running, until it is hidden or
// closed. False when it could not be shown (reported).
bool ShowWindow(GuiWindow& window, bool topmost = false, bool modal = false);
// The window the user works in: the active one, else the one holding the focus, else the
// current window.
GuiWindow& ActiveWindow();
// The script name of an object: its registered name, or kind word + number; a window's tag or
// its window word.
ustring ObjectName(const ObjectRef& object);

// The name of a control as its events name it: its registered name, or kind word + number.
ustring ControlName(WidgetId control);

}  // namespace wagora::gui
