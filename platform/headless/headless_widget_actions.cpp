// The headless widgets' user actions, window commands and timers: each action raises the events a
// person's action raises in real windows, in the same order.
#include <algorithm>
#include <chrono>

#include "platform/headless/headless_widgets.h"
#include "platform/widget_rules.h"

namespace wagora::platform {

using P = WidgetProperty;
using K = WidgetKind;
using E = WidgetEventKind;

// Hands the event to the sink, if one is set, and reports whether the action may go on. The result
// is true when the event names no widget, or when the widget still exists after the sink ran, so a
// handler that destroys the widget stops the remaining steps of an action.
bool HeadlessWidgets::Raise(WidgetEvent event) {
  const WidgetId widget = event.widget;
  if (sink_) sink_->OnWidgetEvent(event);
  return widget == kNoWidget || Exists(widget);
}

// Builds a mouse event from the button and position and raises it. The result is Raise's, so false
// means a handler destroyed the widget.
bool HeadlessWidgets::RaiseMouse(WidgetEventKind kind, WidgetId widget, int button, int x, int y) {
  WidgetEvent event;
  event.kind = kind;
  event.widget = widget;
  event.button = button;
  event.x = x;
  event.y = y;
  return Raise(std::move(event));
}

// A person reaches only what is shown and enabled, in a window that is shown and enabled.
// Nothing outside a modal window is reachable while it is shown.
bool HeadlessWidgets::Reachable(WidgetId widget) {
  // Ends as the outermost ancestor, the window, which is then compared with the modal window.
  WidgetId top = kNoWidget;
  // Walks from the widget up through each parent. Any missing, hidden or disabled widget on the
  // way makes it unreachable; for example, a shown button inside a hidden frame returns false.
  for (WidgetId up = widget; up != kNoWidget; up = ParentOf(up)) {
    Widget* w = Find(up);
    if (!w || !Bool(*w, P::kVisible) || !Bool(*w, P::kEnabled)) return false;
    top = up;
  }
  // With no modal window, every widget whose whole chain is shown and enabled passes; otherwise
  // only widgets whose top window is the modal one pass.
  return modal_ == kNoWidget || top == modal_;
}

// Returns whether the widget still exists after focusing, since Focus raises focus events whose
// handlers may destroy it.
bool HeadlessWidgets::PressFocus(WidgetId widget) {
  // A press gives the control the focus before the press itself is told, as on the desktop.
  if (TakesFocusOnPress(Find(widget)->kind)) Focus(widget);
  // Looked up again because the focus handlers ran after the first lookup.
  return Find(widget) != nullptr;
}

// Raises press, release, then click at the widget's centre. The toggles flag decides whether a
// check box flips or an option is chosen, between the release and the click. Each step stops if a
// handler destroyed the widget.
void HeadlessWidgets::ClickSteps(WidgetId widget, bool toggles) {
  if (!PressFocus(widget)) return;
  Widget* w = Find(widget);
  // The centre in the widget's own coordinates, using integer division; a 121 by 30 widget gives
  // (60, 15).
  const int x = Int(*w, P::kWidth) / 2;
  const int y = Int(*w, P::kHeight) / 2;
  if (!RaiseMouse(E::kMouseDown, widget, kMouseLeft, x, y)) return;
  if (!RaiseMouse(E::kMouseUp, widget, kMouseLeft, x, y)) return;
  // Looked up again after the mouse handlers ran, instead of keeping the earlier pointer.
  w = Find(widget);
  // A check box flips 0 to 1 and anything else to 0, so a value of 2 also becomes 0.
  if (toggles && w->kind == K::kCheck) Value(*w, P::kValue) = Int(*w, P::kValue) == 0 ? 1 : 0;
  // The option becomes 1 and its sibling options 0.
  if (toggles && w->kind == K::kOption) ChooseOption(widget);
  // The click comes after the value has changed, so a click handler reads the new state.
  Raise({.kind = E::kClick, .widget = widget});
}

// Returns false only when the widget is unreachable. Once the steps start it reports true, even if
// a handler destroyed the widget.
bool HeadlessWidgets::SimulateClick(WidgetId widget) {
  if (!Reachable(widget)) return false;
  ClickSteps(widget, true);
  return true;
}

// Runs a full click first, then a second press, the double-click event and a release. The events
// come in the order down, up, click, down, double click, up.
bool HeadlessWidgets::SimulateDoubleClick(WidgetId widget) {
  if (!Reachable(widget)) return false;
  ClickSteps(widget, true);
  Widget* w = Find(widget);
  // A handler of the first click may have destroyed the widget; the action still counts as done.
  if (!w) return true;
  const int x = Int(*w, P::kWidth) / 2;
  const int y = Int(*w, P::kHeight) / 2;
  // The second press is taken as the double click; it toggles nothing again.
  if (!RaiseMouse(E::kMouseDown, widget, kMouseLeft, x, y)) return true;
  if (!Raise({.kind = E::kDoubleClick, .widget = widget})) return true;
  RaiseMouse(E::kMouseUp, widget, kMouseLeft, x, y);
  return true;
}

// Gives focus and raises press and release with the right button. No click event is raised and
// nothing toggles.
bool HeadlessWidgets::SimulateRightClick(WidgetId widget) {
  if (!Reachable(widget)) return false;
  if (!PressFocus(widget)) return true;
  Widget* w = Find(widget);
  const int x = Int(*w, P::kWidth) / 2;
  const int y = Int(*w, P::kHeight) / 2;
  // The release is raised only if the widget survived the press.
  if (RaiseMouse(E::kMouseDown, widget, kMouseRight, x, y)) {
    RaiseMouse(E::kMouseUp, widget, kMouseRight, x, y);
  }
  return true;
}

// Replaces the whole text at once and raises a single change event, not one per character.
bool HeadlessWidgets::SimulateText(WidgetId widget, ustring_view text) {
  if (!Reachable(widget)) return false;
  Widget* w = Find(widget);
  if (w->kind == K::kRichText) {
    // Rich text is typed only through the richTyping_ callback. With no callback, or when it
    // refuses, nothing is raised and false is returned.
    if (!richTyping_ || !richTyping_(widget, text)) return false;
    Raise({.kind = E::kTextChange, .widget = widget});
    return true;
  }
  if (w->kind != K::kText && w->kind != K::kMultiLineText && w->kind != K::kComboBox) {
    return false;
  }
  // The read-only flag is not checked for a combo box.
  if (w->kind != K::kComboBox && Bool(*w, P::kReadOnly)) return false;
  ustring typed(text);
  // A single-line box cuts the text at its limit: "abcdef" with a limit of 4 stores "abcd". A
  // limit of zero or less means no cut, and multi-line boxes are never cut here.
  if (w->kind == K::kText && Int(*w, P::kMaxLength) > 0) {
    typed.resize(std::min<size_t>(typed.size(), Int(*w, P::kMaxLength)));
  }
  Value(*w, P::kText) = typed;
  // The caret goes after the last character, with nothing selected.
  Value(*w, P::kSelStart) = static_cast<int>(typed.size());
  Value(*w, P::kSelLength) = 0;
  Raise({.kind = E::kTextChange, .widget = widget});
  return true;
}

// Raises each step that KeySteps gives for the key, with the character and modifier flags of that
// step.
bool HeadlessWidgets::SimulateKey(WidgetId widget, int keyCode, char32_t character, bool shift,
                                  bool control, bool alt) {
  if (!Reachable(widget)) return false;
  for (const KeyStep& step : KeySteps(keyCode, character, shift, control, alt)) {
    WidgetEvent key{.kind = step.kind, .widget = widget, .keyCode = step.keyCode};
    key.character = step.character;
    key.shift = step.shift;
    key.control = step.control;
    key.alt = step.alt;
    // Stops once a handler has destroyed the widget, and still reports true.
    if (!Raise(key)) return true;
    // Only a press step types, and only after its event is raised, so the press handler sees the
    // text before the character goes in.
    if (step.kind == E::kKeyPress) TypeCharacter(widget, step.character);
    // TypeCharacter raises a change event whose handler may destroy the widget.
    if (!Exists(widget)) return true;
  }
  return true;
}

// A text box or combo box types a character where its caret is, unless it is full or read only.
void HeadlessWidgets::TypeCharacter(WidgetId widget, char32_t character) {
  Widget* w = Find(widget);
  const bool typesInto =
      (w->kind == K::kText || w->kind == K::kMultiLineText || w->kind == K::kComboBox) &&
      !(w->kind != K::kComboBox && Bool(*w, P::kReadOnly));
  if (!typesInto) return;
  ustring& text = std::get<ustring>(Value(*w, P::kText));
  // The caret is clamped to the text length, so a SelStart past the end types at the end.
  const int start = std::min<int>(Int(*w, P::kSelStart), static_cast<int>(text.size()));
  const ustring typed = CharacterText(character);
  // Full when the text left after removing the selection already reaches the limit. With a limit
  // of 5 and "hello" with 2 selected, 5 - 2 = 3 is below 5, so the character replaces the
  // selection.
  const bool full =
      w->kind == K::kText && Int(*w, P::kMaxLength) > 0 &&
      static_cast<int>(text.size()) - Int(*w, P::kSelLength) >= Int(*w, P::kMaxLength);
  if (full) return;
  // The selection is replaced by the typed character, and the caret then sits after it.
  text.replace(start, Int(*w, P::kSelLength), typed);
  Value(*w, P::kSelStart) = start + static_cast<int>(typed.size());
  Value(*w, P::kSelLength) = 0;
  Raise({.kind = E::kTextChange, .widget = widget});
}

// Widgets with a model go to SelectExtended. Scroll bars take the index as a position. Other kinds
// with rows select that single row.
bool HeadlessWidgets::SimulateSelect(WidgetId widget, int index) {
  if (!Reachable(widget)) return false;
  Widget* w = Find(widget);
  if (w->model) return SelectExtended(widget, *w, index);
  if (w->kind == K::kHScrollBar || w->kind == K::kVScrollBar) {
    // SetChecked clamps the position between minimum and maximum, so an index beyond the ends
    // stops at the end.
    SetChecked(widget, *w, P::kValue, index);
    Raise({.kind = E::kValueChange, .widget = widget});
    return true;
  }
  // A kind without rows, or an index out of range, returns false and raises nothing.
  if (!KindHasItems(w->kind) || index < 0 || index >= static_cast<int>(w->items.size())) {
    return false;
  }
  SelectOnly(*w, index);
  // A drive list also records the chosen row as its drive.
  if (w->kind == K::kDriveList) Value(*w, P::kDrive) = w->items[index];
  if (w->kind == K::kComboBox) {
    // The chosen row is written into the box before the choice is told.
    Value(*w, P::kText) = w->items[index];
    Value(*w, P::kSelStart) = static_cast<int>(w->items[index].size());
    Value(*w, P::kSelLength) = 0;
    if (!Raise({.kind = E::kTextChange, .widget = widget})) return true;
  }
  // The selection change and then the click are raised, each only while the widget still exists.
  if (!Raise({.kind = E::kSelectionChange, .widget = widget})) return true;
  Raise({.kind = E::kClick, .widget = widget});
  return true;
}

// Raises one raw mouse event. Buttons other than left, right and middle are refused.
bool HeadlessWidgets::SimulateMouse(WidgetId widget, MouseAction action, int button, int x, int y) {
  if (!Reachable(widget)) return false;
  if (button != kMouseLeft && button != kMouseRight && button != kMouseMiddle) return false;
  const E kind = action == MouseAction::kDown ? E::kMouseDown
                 : action == MouseAction::kUp ? E::kMouseUp
                                              : E::kMouseMove;
  // A move carries button 0, whatever button was given.
  RaiseMouse(kind, widget, kind == E::kMouseMove ? 0 : button, x, y);
  return true;
}

// A drop needs a reachable widget of a kind that has the accepts-files property, with that
// property set, and at least one path.
bool HeadlessWidgets::SimulateDrop(WidgetId widget, const std::vector<ustring>& paths) {
  Widget* w = Find(widget);
  if (!Reachable(widget) || !KindHasProperty(w->kind, P::kAcceptsFiles) ||
      !Bool(*w, P::kAcceptsFiles) || paths.empty()) {
    return false;
  }
  Raise({.kind = E::kFileDrop, .widget = widget, .paths = paths});
  return true;
}

// Only a shown window can be asked to close. The request goes straight to the sink, so the sink
// can set cancelled on the event.
bool HeadlessWidgets::SimulateClose(WidgetId window) {
  Widget* w = Find(window);
  if (!w || w->kind != K::kWindow || !Bool(*w, P::kVisible)) return false;
  WidgetEvent close{.kind = E::kCloseRequest, .widget = window};
  if (sink_) sink_->OnWidgetEvent(close);
  // If the request is not cancelled and the window still exists, it is hidden, not destroyed.
  // Going through Set also clears it as the active or modal window.
  if (!close.cancelled && (w = Find(window))) Set(window, P::kVisible, false);
  return true;
}

// Sizes of zero are accepted and negative ones refused. Set keeps the client size equal to the
// outer size.
bool HeadlessWidgets::SimulateResize(WidgetId window, int width, int height) {
  Widget* w = Find(window);
  if (!w || w->kind != K::kWindow || !Bool(*w, P::kVisible) || width < 0 || height < 0) {
    return false;
  }
  Set(window, P::kWidth, width);
  Set(window, P::kHeight, height);
  Raise({.kind = E::kResize, .widget = window});
  return true;
}

// Showing through Set makes the window active. modal_ then limits Reachable to this window until
// it is hidden or destroyed. Focus is not moved.
bool HeadlessWidgets::ShowModal(WidgetId window) {
  Widget* w = Find(window);
  if (!w || w->kind != K::kWindow) return false;
  Set(window, P::kVisible, true);
  modal_ = window;
  return true;
}

// Focus moves only to a reachable widget. Focusing the widget that already has focus raises
// nothing.
bool HeadlessWidgets::Focus(WidgetId widget) {
  if (!Reachable(widget)) return false;
  if (focus_ == widget) return true;
  const WidgetId old = focus_;
  focus_ = widget;
  // The old widget is told first. If its focus-lost handler moves focus elsewhere, the focus-got
  // event for this widget is skipped.
  if (old != kNoWidget) Raise({.kind = E::kFocusLost, .widget = old});
  if (focus_ == widget) Raise({.kind = E::kFocusGot, .widget = widget});
  return true;
}

// Front means the end of the parent's children list and back means its start. A widget without a
// parent is left in place, and true is still returned.
bool HeadlessWidgets::ZOrder(WidgetId widget, bool front) {
  Widget* w = Find(widget);
  if (!w) return false;
  if (Widget* parent = Find(w->parent)) {
    std::erase(parent->children, widget);
    if (front) {
      parent->children.push_back(widget);
    } else {
      parent->children.insert(parent->children.begin(), widget);
    }
  }
  return true;
}

// Nothing moves; this only reports whether a move could start, which holds for a shown window.
bool HeadlessWidgets::StartMove(WidgetId window) {
  Widget* w = Find(window);
  return w && w->kind == K::kWindow && Bool(*w, P::kVisible);
}

// Steady-clock milliseconds plus clockOffset_, which SimulateWait pushes forward so simulated time
// runs ahead of real time.
int64_t HeadlessWidgets::Now() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + clockOffset_;
}

// Ids come from a counter, and each new timer starts as a default Timer.
TimerId HeadlessWidgets::CreateTimer() {
  const TimerId id = nextTimer_++;
  timers_[id] = Timer{};
  return id;
}

// A zero interval stores the timer as off, whatever enabled says. The next tick falls one interval
// from now.
bool HeadlessWidgets::SetTimer(TimerId timer, int intervalMs, bool enabled) {
  auto it = timers_.find(timer);
  if (it == timers_.end() || intervalMs < 0) return false;
  it->second.interval = intervalMs;
  it->second.enabled = enabled && intervalMs > 0;
  it->second.due = Now() + intervalMs;
  return true;
}

// True only when the timer existed.
bool HeadlessWidgets::DestroyTimer(TimerId timer) {
  return timers_.erase(timer) > 0;
}

bool HeadlessWidgets::AnyTimerOn() const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [](const auto& entry) { return entry.second.enabled; });
}

void HeadlessWidgets::FireTimersDueNow() {
  const int64_t now = Now();
  // The timers due now tick in the order they fell due; a tick may switch timers on and off.
  for (;;) {
    TimerId next = 0;
    // nextDue starts just past now, so only timers with due at or before now can be picked, the
    // earliest first. Ties go to the first one met while iterating timers_.
    int64_t nextDue = now + 1;
    for (const auto& [id, timer] : timers_) {
      if (timer.enabled && timer.due <= now && timer.due < nextDue) {
        next = id;
        nextDue = timer.due;
      }
    }
    // The loop ends when no enabled timer is due.
    if (next == 0) return;
    Timer& timer = timers_[next];
    // The timer is switched off and given its next due time before its tick, so it is not picked
    // again in this pass.
    timer.enabled = false;
    timer.due = now + timer.interval;
    // A tick that the sink does not switch off starts the next interval afterwards.
    timer.interval = -timer.interval - 1;
    Raise({.kind = E::kTimer, .timer = next});
    auto it = timers_.find(next);
    // A timer the sink destroyed is dropped, and the search goes on.
    if (it == timers_.end()) continue;
    // Still negative, so the sink did not reset it: -101 turns back into 100. The timer is
    // switched on again, due one interval after the current clock.
    if (it->second.interval < 0) {
      it->second.interval = -it->second.interval - 1;
      it->second.enabled = it->second.interval > 0;
      it->second.due = Now() + it->second.interval;
    }
  }
}

void HeadlessWidgets::SimulateWait(int ms) {
  // The clock jumps from one due tick to the next so that the ticks within the wait all come, in
  // order, without the run really waiting.
  const int64_t end = Now() + std::max(ms, 0);
  for (;;) {
    int64_t nextDue = end + 1;
    for (const auto& [id, timer] : timers_) {
      // Finds the earliest due time among enabled timers. With a wait of 250 and a 100 ms timer,
      // the clock moves to 100 and ticks, moves to 200 and ticks, then 300 is past the end and the
      // loop breaks.
      if (timer.enabled) nextDue = std::min(nextDue, timer.due);
    }
    if (nextDue > end) break;
    // The clock only moves forward; an overdue timer moves it by nothing.
    clockOffset_ += std::max<int64_t>(0, nextDue - Now());
    FireDueTimers();
  }
  // Finally the clock moves to the end of the wait, so Now() afterwards is at least end.
  clockOffset_ += std::max<int64_t>(0, end - Now());
}

}  // namespace wagora::platform
