// Widget events become calls of the script's event procedures. A control's event tries, in order,
// the procedure of its name (ボタン1をクリック, 決定をクリック), of its kind (ボタンをクリック),
// and of its name under its window's word (ウィンドウのボタン1をクリック); a window's event tries
// its registered name, then its window word. Controls of a window made by the script carry the
// window's name first (ウィンドウ2のボタン1をクリック). Which events run which procedures is told
// by the registered event rows; what is no row's business (the values events leave, the keys and
// files of windows, timers) is done here.
#include "gui/event_sink.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/api.h"
#include "gui/docking.h"
#include "gui/event_table.h"
#include "gui/event_values.h"
#include "gui/key_names.h"
#include "gui/timers.h"
#include "gui/window_close.h"

namespace wagora::gui {

namespace {

using platform::WidgetEvent;
using platform::WidgetEventKind;
using platform::WidgetKind;
using E = WidgetEventKind;
using K = WidgetKind;

bool Shown(platform::WidgetId widget) {
  platform::PropertyValue shown;
  return Ui().Widgets().Get(widget, platform::WidgetProperty::kVisible, shown) ==
             platform::PropertyResult::kOk &&
         std::get<bool>(shown);
}

bool WindowEvent(GuiWindow& window, std::u16string_view what) {
  if (StopRequested()) return false;
  return RunEventProcedures(
      {&window, platform::kNoWidget},
      {window.tag.empty() ? ustring() : window.tag + ustring(what), window.type + ustring(what)});
}

bool ControlEvent(const ControlInfo& info, platform::WidgetId control, std::u16string_view what) {
  GuiWindow& window = *info.window;
  const ustring prefix = EventPrefix(window);
  const ustring kindName = prefix + ustring(KindName(*info.kind)) + ustring(what);
  const ObjectRef object{&window, control};
  // Element 0, the template of a kind, runs only the kind's procedure.
  if (info.number == 0 && !window.aliases.contains(control)) {
    return RunEventProcedures(object, {kindName});
  }
  const ustring name = ControlName(control);
  return RunEventProcedures(object, {prefix + name + ustring(what), kindName,
                                     window.type + u"の" + name + ustring(what)});
}

// The window's own key procedures: its general one, the one of the key, then the one of the key
// under キーボード, which on key down may also stand alone and on key up follows the key's own.
void WindowKeys(GuiWindow& window, bool down, const ustring& key) {
  const ObjectRef object{&window, platform::kNoWidget};
  if (down) {
    WindowEvent(window, u"でキーボードを押す");
    WindowEvent(window, u"で" + key + u"を押す");
    if (!WindowEvent(window, u"でキーボード" + key + u"を押す") && !StopRequested())
      RunEventProcedures(object, {u"キーボード" + key + u"を押す"});
    return;
  }
  WindowEvent(window, u"でキーボードを離す");
  WindowEvent(window, u"で" + key + u"を離す");
  if (StopRequested()) return;
  if (!RunEventProcedures(object, {key + u"を離す"}))
    RunEventProcedures(object, {u"キーボード" + key + u"を離す"});
}

// Files dropped on a window: each file runs the procedure for one file with its path in それ;
// the files that no such procedure took run the window's drop procedure together.
void WindowDrop(GuiWindow& window, const std::vector<ustring>& paths) {
  ustring left;
  for (const ustring& path : paths) {
    if (StopRequested() || window.id == platform::kNoWidget) return;
    LastResult().Set(path);
    if (RunEventProcedures({&window, platform::kNoWidget}, {u"ドラッグ＆ドロップされた"}) ||
        WindowEvent(window, u"にドラッグ＆ドロップされた"))
      continue;
    if (!left.empty()) left += u',';
    left += path;
  }
  if (left.empty() || window.id == platform::kNoWidget) return;
  LastEventValues().droppedFiles = left;
  WindowEvent(window, u"にドラッグ＆ドロップ");
}

int IntProperty(platform::WidgetId widget, platform::WidgetProperty property) {
  platform::PropertyValue value;
  if (Ui().Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return 0;
  const int* number = std::get_if<int>(&value);
  return number ? *number : 0;
}

// What a check box or picture box was last known to hold (its value, or its size), so that a
// script writing what it already holds raises nothing: a procedure that sets its own control
// would otherwise call itself without end.
using KnownState = std::pair<int, int>;

std::unordered_map<platform::WidgetId, KnownState>& KnownStates() {
  static std::unordered_map<platform::WidgetId, KnownState> states;
  return states;
}

KnownState StateOf(platform::WidgetId widget, WidgetKind kind) {
  using P = platform::WidgetProperty;
  if (kind == K::kCheck) return {IntProperty(widget, P::kValue), 0};
  return {IntProperty(widget, P::kWidth), IntProperty(widget, P::kHeight)};
}

// Records what the widget holds now; true when that differs from what was known. A check box
// starts off; a picture box's first size written counts as a change.
bool StateChanged(platform::WidgetId widget, WidgetKind kind) {
  const KnownState now = StateOf(widget, kind);
  const auto [known, added] = KnownStates().try_emplace(widget, now);
  const bool changed = added ? kind != K::kCheck || now.first != 0 : known->second != now;
  known->second = now;
  return changed;
}

bool IsMouse(E kind) {
  return kind == E::kMouseDown || kind == E::kMouseUp || kind == E::kMouseMove;
}

bool RowApplies(const EventRow& row, const WidgetEvent& event, const GuiWindow& window) {
  if ((row.rules & kShownWindowOnly) && !Shown(window.id)) return false;
  if ((row.rules & kLeftButton) && event.button != platform::kMouseLeft) return false;
  if ((row.rules & kRightButton) && event.button != platform::kMouseRight) return false;
  if ((row.rules & kNotLeftButton) && event.button == platform::kMouseLeft) return false;
  if ((row.rules & kNotRightButton) && event.button == platform::kMouseRight) return false;
  if ((row.rules & kModifierHeld) && !(event.shift || event.control || event.alt)) return false;
  if ((row.rules & kWithItemNumber) && event.item < 0) return false;
  return true;
}

ustring RowWhat(const EventRow& row, const ustring& key, const WidgetEvent* event = nullptr) {
  ustring what(row.what);
  const size_t mark = what.find(u'%');
  if (mark == ustring::npos) return what;
  if (row.rules & kWithKeyName) {
    what.replace(mark, 1, key);
  } else if (event && (row.rules & kWithItemNumber)) {
    what.replace(mark, 1, NumberToText(event->item + 1));
  } else if (event && (row.rules & kWithItemText)) {
    what.replace(mark, 1, event->text);
  }
  return what;
}

class Sink final : public platform::WidgetEventSink {
 public:
  void OnWidgetEvent(WidgetEvent& event) override {
    if (event.kind == E::kTimer) {
      TimerTicked(event.timer);
      return;
    }
    const auto kind = Ui().Widgets().KindOf(event.widget);
    if (!kind) return;
    GuiWindow* window = nullptr;
    // The info may go while a procedure runs (it may remove its own control): a copy is used.
    ControlInfo info;
    const bool isWindow = *kind == K::kWindow;
    if (isWindow) {
      window = WindowOfWidget(event.widget);
    } else if (const ControlInfo* found = FindControlInfo(event.widget)) {
      info = *found;
      window = info.window;
    }
    if (!window) return;
    const ustring key = StoreValues(event, isWindow);
    switch (event.kind) {
      case E::kActivate:
        SetCurrentWindow(*window);
        return;
      case E::kCloseRequest:
        // Closing has its own path, shared with 閉じる: it runs the closing procedure.
        if (isWindow) event.cancelled = !CloseWindow(*window, false);
        return;
      case E::kResize:
        if (isWindow) RedockWindow(*window);
        break;
      case E::kFileDrop:
        if (isWindow) {
          WindowDrop(*window, event.paths);
          return;
        }
        LastEventValues().droppedFiles = Joined(event.paths);
        break;
      case E::kClick:
        if (*kind == K::kButton) SetCurrentWindow(*window);
        if (*kind == K::kCheck) StateChanged(event.widget, *kind);
        break;
      default:
        break;
    }
    // While one mouse-move procedure of a window's controls runs, the moves of that window's
    // controls only leave their position: a procedure slower than the mouse would otherwise nest
    // without end.
    const bool guarded = !isWindow && event.kind == E::kMouseMove;
    if (guarded && !movingWindows_.insert(window).second) return;
    RunEventHooks(event, *kind, false);
    ForEachEventRow(event.kind, *kind, [&](const EventRow& row) {
      if (!RowApplies(row, event, *window)) return true;
      if (row.rules & kWindowKeys) {
        WindowKeys(*window, event.kind == E::kKeyDown, key);
      } else if (isWindow) {
        WindowEvent(*window, RowWhat(row, key));
      } else {
        ControlEvent(info, event.widget, RowWhat(row, key, &event));
      }
      // A removed control or a closed window hears nothing more of this event.
      if (StopRequested()) return false;
      return isWindow ? window->id != platform::kNoWidget
                      : FindControlInfo(event.widget) != nullptr;
    });
    if (guarded) movingWindows_.erase(window);
    RunEventHooks(event, *kind, true);
  }

 private:
  // Leaves what the event tells for the event-value functions; answers the key's name for key
  // events. A key press is named by the key down before it.
  ustring StoreValues(const WidgetEvent& event, bool isWindow) {
    EventValues& values = LastEventValues();
    if (IsMouse(event.kind)) {
      if (event.kind != E::kMouseMove) values.button = NumberToText(event.button);
      if (event.kind == E::kMouseMove || !isWindow) {
        values.x = static_cast<int16_t>(event.x);
        values.y = static_cast<int16_t>(event.y);
      }
      return {};
    }
    if (event.kind == E::kKeyPress) return lastKeyDown_;
    if (event.kind != E::kKeyDown && event.kind != E::kKeyUp) return {};
    values.key = KeyName({event.keyCode, event.shift, event.control, event.alt});
    if (event.kind == E::kKeyDown) lastKeyDown_ = values.key;
    return values.key;
  }

  static ustring Joined(const std::vector<ustring>& paths) {
    ustring joined;
    for (const ustring& path : paths) {
      if (!joined.empty()) joined += u',';
      joined += path;
    }
    return joined;
  }

  std::unordered_set<const GuiWindow*> movingWindows_;
  ustring lastKeyDown_;
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

}  // namespace

bool RunEventProcedures(const ObjectRef& object, std::initializer_list<ustring> names) {
  const ObjectRef savedSono = Sono();
  const ObjectRef savedKono = Kono();
  Kono() = object;
  if (object.control == platform::kNoWidget) SetCurrentWindow(*object.window);
  bool ran = false;
  for (const ustring& name : names) {
    if (name.empty()) continue;
    if (RunProcedureByName(name)) {
      ran = true;
      break;
    }
  }
  Sono() = savedSono;
  Kono() = savedKono;
  return ran;
}

ustring EventPrefix(const GuiWindow& window) {
  return window.tag.empty() ? ustring() : window.tag + u"の";
}

void PropertyWritten(platform::WidgetId widget, WidgetKind kind,
                     std::span<const platform::WidgetProperty> properties) {
  using P = platform::WidgetProperty;
  if (kind != K::kCheck && kind != K::kPicture) return;
  const auto wrote = [&](P property) {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
  };
  WidgetEvent event{.widget = widget};
  if (kind == K::kCheck && wrote(P::kValue)) {
    event.kind = E::kClick;
  } else if (kind == K::kPicture && (wrote(P::kWidth) || wrote(P::kHeight))) {
    event.kind = E::kResize;
  } else {
    return;
  }
  if (StateChanged(widget, kind)) TheSink().OnWidgetEvent(event);
}

void RunWindowEvent(GuiWindow& window, platform::WidgetEventKind event) {
  ForEachEventRow(event, K::kWindow, [&](const EventRow& row) {
    WindowEvent(window, RowWhat(row, {}));
    return window.id != platform::kNoWidget && !StopRequested();
  });
}

void DeliverWidgetEvent(WidgetEvent& event) {
  TheSink().OnWidgetEvent(event);
}

void InstallEventSink() {
  Ui().Widgets().SetEventSink(&TheSink());
}

}  // namespace wagora::gui
