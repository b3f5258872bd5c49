// The events of each person's action on each kind of widget, in order: the same table runs
// against the headless backend and, on a display, against the wx backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/unit/widget_backend.h"

namespace wagora::testing {
namespace {

using platform::MouseAction;
using platform::PropertyResult;
using platform::PropertyValue;
using platform::WidgetEvent;
using platform::WidgetEventKind;
using platform::WidgetId;
using platform::WidgetKind;
using platform::WidgetProperty;
using platform::WidgetService;

// Every '#' is replaced with the id. Searching again from the start is safe because the inserted
// digits never contain '#'.
std::string Format(const std::string& pattern, WidgetId id) {
  std::string text = pattern;
  for (size_t at; (at = text.find('#')) != std::string::npos;) {
    text.replace(at, 1, std::to_string(id));
  }
  return text;
}

// A value of the wrong type gives -999, so the comparison fails visibly instead of std::get
// throwing.
int IntOf(WidgetService& ui, WidgetId id, WidgetProperty property) {
  PropertyValue value;
  EXPECT_EQ(ui.Get(id, property, value), PropertyResult::kOk);
  return std::holds_alternative<int>(value) ? std::get<int>(value) : -999;
}

// A value that is not text gives "?" for the same reason.
ustring TextOf(WidgetService& ui, WidgetId id, WidgetProperty property) {
  PropertyValue value;
  EXPECT_EQ(ui.Get(id, property, value), PropertyResult::kOk);
  return std::holds_alternative<ustring>(value) ? std::get<ustring>(value) : u"?";
}

// One action on one new control; `#` in the expected lines stands for the control's handle.
struct ActionCase {
  // Used by SCOPED_TRACE to name a failing case.
  const char* name;
  WidgetKind kind;
  // This step is optional and runs before the pump that precedes the action, so any events it
  // raises are cleared.
  std::function<void(WidgetService&, WidgetId)> prepare;
  // This returns whether the backend accepted the action. Cases that expect a refusal negate it,
  // so every act is expected to return true.
  std::function<bool(WidgetService&, WidgetId)> act;
  // These are the expected lines in order; an empty list means nothing may be recorded.
  std::vector<std::string> events;
  std::function<void(WidgetService&, WidgetId)> check;
};

// The table is built once, on first use, and reused by every backend's run.
const std::vector<ActionCase>& ActionCases() {
  static const std::vector<ActionCase> cases = {
      {"click on a button: focus, press, release, click",
       WidgetKind::kButton,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateClick(id); },
       {"focusgot #", "mousedown # 1 32,12", "mouseup # 1 32,12", "click #"},
       nullptr},
      {"click on a check box toggles it before the click",
       WidgetKind::kCheck,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateClick(id); },
       {"focusgot #", "mousedown # 1 32,9", "mouseup # 1 32,9", "click #"},
       [](WidgetService& ui, WidgetId id) { EXPECT_EQ(IntOf(ui, id, WidgetProperty::kValue), 1); }},
      {"click on a grey check box turns it off",
       WidgetKind::kCheck,
       [](WidgetService& ui, WidgetId id) { ui.Set(id, WidgetProperty::kValue, 2); },
       [](WidgetService& ui, WidgetId id) { return ui.SimulateClick(id); },
       {"focusgot #", "mousedown # 1 32,9", "mouseup # 1 32,9", "click #"},
       [](WidgetService& ui, WidgetId id) { EXPECT_EQ(IntOf(ui, id, WidgetProperty::kValue), 0); }},
      {"click on an option chooses it",
       WidgetKind::kOption,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateClick(id); },
       {"focusgot #", "mousedown # 1 36,9", "mouseup # 1 36,9", "click #"},
       [](WidgetService& ui, WidgetId id) { EXPECT_EQ(IntOf(ui, id, WidgetProperty::kValue), 1); }},
      {"click on a label: the release is the click",
       WidgetKind::kLabel,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateClick(id); },
       {"mousedown # 1 32,6", "mouseup # 1 32,6", "click #"},
       nullptr},
      {"double click on a picture",
       WidgetKind::kPicture,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateDoubleClick(id); },
       {"focusgot #", "mousedown # 1 32,24", "mouseup # 1 32,24", "click #", "mousedown # 1 32,24",
        "dblclick #", "mouseup # 1 32,24"},
       nullptr},
      {"right click on a button: no click",
       WidgetKind::kButton,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateRightClick(id); },
       {"focusgot #", "mousedown # 2 32,12", "mouseup # 2 32,12"},
       nullptr},
      {"one mouse action at the given point",
       WidgetKind::kImage,
       nullptr,
       [](WidgetService& ui, WidgetId id) {
         // The && chain stops at the first refused step. The move is called with button 1 but
         // recorded with button 0, while down and up keep button 4.
         return ui.SimulateMouse(id, MouseAction::kMove, 1, 5, 6) &&
                ui.SimulateMouse(id, MouseAction::kDown, 4, 7, 8) &&
                ui.SimulateMouse(id, MouseAction::kUp, 4, 7, 8);
       },
       {"mousemove # 0 5,6", "mousedown # 4 7,8", "mouseup # 4 7,8"},
       nullptr},
      {"typing a whole text: one change",
       WidgetKind::kText,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateText(id, u"日本語"); },
       {"textchange #"},
       [](WidgetService& ui, WidgetId id) {
         // Typing a whole text at once raises a single textchange, not one per character.
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"日本語");
       }},
      {"typing into a combo box",
       WidgetKind::kComboBox,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateText(id, u"入力"); },
       {"textchange #"},
       [](WidgetService& ui, WidgetId id) {
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"入力");
       }},
      {"a typed text stops at the length limit",
       WidgetKind::kText,
       [](WidgetService& ui, WidgetId id) { ui.Set(id, WidgetProperty::kMaxLength, 2); },
       [](WidgetService& ui, WidgetId id) { return ui.SimulateText(id, u"あいう"); },
       {"textchange #"},
       [](WidgetService& ui, WidgetId id) {
         // With kMaxLength 2, "あいう" is cut to "あい", and it still raises one textchange.
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"あい");
       }},
      {"Shift+A in a text box types A between its key down and up",
       WidgetKind::kText,
       nullptr,
       [](WidgetService& ui, WidgetId id) {
         // Shift (16) goes down before 'A' (65). Only the key press carries the character, and
         // textchange comes between it and the key up. Shift's own key up has no S because Shift
         // is then released.
         return ui.SimulateKey(id, 'A', U'A', true, false, false);
       },
       {"keydown # 16 S", "keydown # 65 S", "keypress # 65 'A' S", "textchange #", "keyup # 65 S",
        "keyup # 16"},
       [](WidgetService& ui, WidgetId id) {
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"A");
       }},
      {"Control+S types nothing",
       WidgetKind::kMultiLineText,
       nullptr,
       [](WidgetService& ui, WidgetId id) {
         // Control is 17 and 'S' is 83. With Control held, no keypress or textchange is raised and
         // the text stays empty.
         return ui.SimulateKey(id, 'S', U's', false, true, false);
       },
       {"keydown # 17 C", "keydown # 83 C", "keyup # 83 C", "keyup # 17"},
       [](WidgetService& ui, WidgetId id) {
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"");
       }},
      {"Control+Alt+Shift: the modifiers go down in order and up in reverse",
       WidgetKind::kList,
       nullptr,
       [](WidgetService& ui, WidgetId id) {
         // The modifiers go down as Control 17, Alt 18, Shift 16. Each line shows the modifiers
         // held at that moment, including a key just pressed, and they are released in reverse.
         return ui.SimulateKey(id, 'A', U'A', true, true, true);
       },
       {"keydown # 17 C", "keydown # 18 C A", "keydown # 16 S C A", "keydown # 65 S C A",
        "keyup # 65 S C A", "keyup # 16 C A", "keyup # 18 C", "keyup # 17"},
       nullptr},
      {"a key on a button: down and up only",
       WidgetKind::kButton,
       nullptr,
       [](WidgetService& ui, WidgetId id) {
         // Key code 13 with no character: a button records only the key down and key up.
         return ui.SimulateKey(id, 13, 0, false, false, false);
       },
       {"keydown # 13", "keyup # 13"},
       nullptr},
      {"choosing a list row: the choice, then the click",
       WidgetKind::kList,
       [](WidgetService& ui, WidgetId id) {
         // Index -1 appends, so the rows read back in order and index 1 is "二".
         for (const char16_t* row : {u"一", u"二", u"三"}) ui.InsertItem(id, -1, row);
       },
       [](WidgetService& ui, WidgetId id) { return ui.SimulateSelect(id, 1); },
       {"selchange #", "click #"},
       [](WidgetService& ui, WidgetId id) {
         // A chosen row also sets the list's kText to that row.
         EXPECT_EQ(IntOf(ui, id, WidgetProperty::kSelectedIndex), 1);
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"二");
       }},
      {"choosing a drop-down row",
       WidgetKind::kDropDownList,
       [](WidgetService& ui, WidgetId id) {
         for (const char16_t* row : {u"赤", u"青"}) ui.InsertItem(id, -1, row);
       },
       [](WidgetService& ui, WidgetId id) { return ui.SimulateSelect(id, 0); },
       {"selchange #", "click #"},
       [](WidgetService& ui, WidgetId id) {
         // In a drop-down list, choosing row 0 makes its text "赤".
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"赤");
       }},
      {"choosing a combo row writes it into the box first",
       WidgetKind::kComboBox,
       [](WidgetService& ui, WidgetId id) {
         // In a combo box, the row's text is written into the box first, so textchange comes
         // before selchange.
         for (const char16_t* row : {u"甲", u"乙"}) ui.InsertItem(id, -1, row);
       },
       [](WidgetService& ui, WidgetId id) { return ui.SimulateSelect(id, 1); },
       {"textchange #", "selchange #", "click #"},
       [](WidgetService& ui, WidgetId id) {
         // The combo shows the chosen row's text and also reports its index.
         EXPECT_EQ(TextOf(ui, id, WidgetProperty::kText), u"乙");
         EXPECT_EQ(IntOf(ui, id, WidgetProperty::kSelectedIndex), 1);
       }},
      {"a row beyond the list is no action",
       WidgetKind::kList,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return !ui.SimulateSelect(id, 0); },
       {},
       nullptr},
      {"moving a scroll bar past its end stops at the end",
       WidgetKind::kHScrollBar,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return ui.SimulateSelect(id, 150); },
       {"valuechange #"},
       [](WidgetService& ui, WidgetId id) {
         // No limits were set and 150 ends up as 100, so the default range stops at 100 here.
         EXPECT_EQ(IntOf(ui, id, WidgetProperty::kValue), 100);
       }},
      {"a scroll bar with its own limits",
       WidgetKind::kVScrollBar,
       [](WidgetService& ui, WidgetId id) {
         // The value 15 chosen below lies inside these limits, so it is kept.
         ui.Set(id, WidgetProperty::kMinimum, 10);
         ui.Set(id, WidgetProperty::kMaximum, 20);
       },
       [](WidgetService& ui, WidgetId id) { return ui.SimulateSelect(id, 15); },
       {"valuechange #"},
       [](WidgetService& ui, WidgetId id) {
         EXPECT_EQ(IntOf(ui, id, WidgetProperty::kValue), 15);
       }},
      {"dropping files on a text box",
       WidgetKind::kText,
       nullptr,
       [](WidgetService& ui, WidgetId id) {
         // Each path is recorded whole, with a space between paths. A space inside a path such as
         // "b c.txt" therefore cannot be told apart from a separator in the line.
         return ui.SimulateDrop(id, {u"/tmp/一.txt", u"/tmp/b c.txt"});
       },
       {"drop # /tmp/一.txt /tmp/b c.txt"},
       nullptr},
      {"a button takes no files",
       WidgetKind::kButton,
       nullptr,
       [](WidgetService& ui, WidgetId id) { return !ui.SimulateDrop(id, {u"/tmp/a"}); },
       {},
       nullptr},
      {"a hidden check box cannot be clicked",
       WidgetKind::kCheck,
       [](WidgetService& ui, WidgetId id) { ui.Set(id, WidgetProperty::kVisible, false); },
       [](WidgetService& ui, WidgetId id) { return !ui.SimulateClick(id); },
       {},
       [](WidgetService& ui, WidgetId id) { EXPECT_EQ(IntOf(ui, id, WidgetProperty::kValue), 0); }},
      {"a disabled button cannot be clicked",
       WidgetKind::kButton,
       [](WidgetService& ui, WidgetId id) { ui.Set(id, WidgetProperty::kEnabled, false); },
       [](WidgetService& ui, WidgetId id) { return !ui.SimulateClick(id); },
       {},
       nullptr},
      {"a read-only text box takes no typing",
       WidgetKind::kText,
       [](WidgetService& ui, WidgetId id) { ui.Set(id, WidgetProperty::kReadOnly, true); },
       [](WidgetService& ui, WidgetId id) { return !ui.SimulateText(id, u"x"); },
       {},
       nullptr},
  };
  // The test uses this list by reference.
  return cases;
}

// Every case gets a fresh control in the same window. Its handle differs each time, which is why
// the expected lines go through Format.
TEST_P(WidgetBackendTest, EachActionRaisesItsEventsInOrder) {
  const WidgetId window = ShownWindow();
  for (const ActionCase& c : ActionCases()) {
    SCOPED_TRACE(c.name);
    const WidgetId id = ui->CreateControl(c.kind, window);
    // An ASSERT failure here ends the whole test, not just this case.
    ASSERT_NE(id, platform::kNoWidget);
    if (c.prepare) c.prepare(*ui, id);
    // The pump and the clear drop events from creating and preparing the control, so only the
    // action's events are compared.
    PumpBackend(GetParam(), 20);
    sink.lines.clear();
    EXPECT_TRUE(c.act(*ui, id));
    std::vector<std::string> expected;
    for (const std::string& line : c.events) expected.push_back(Format(line, id));
    EXPECT_EQ(sink.lines, expected);
    if (c.check) c.check(*ui, id);
    // Each control is destroyed before the next case runs; the window itself is left for TearDown.
    ui->Destroy(id);
  }
}

// Changes made by code (text, a check value, a combo row and its selection) must raise no events,
// even after a pump.
TEST_P(WidgetBackendTest, WritingPropertiesRaisesNoEvents) {
  const WidgetId window = ShownWindow();
  const WidgetId text = ui->CreateControl(WidgetKind::kText, window);
  const WidgetId check = ui->CreateControl(WidgetKind::kCheck, window);
  const WidgetId list = ui->CreateControl(WidgetKind::kComboBox, window);
  sink.lines.clear();
  ui->Set(text, WidgetProperty::kText, ustring(u"書いた"));
  ui->Set(check, WidgetProperty::kValue, 1);
  ui->InsertItem(list, -1, u"行");
  ui->Set(list, WidgetProperty::kSelectedIndex, 0);
  // The pump gives wx time to deliver anything it queued.
  PumpBackend(GetParam(), 30);
  EXPECT_EQ(sink.lines, std::vector<std::string>());
}

// Options in the window and the option in the frame form separate groups.
TEST_P(WidgetBackendTest, OptionsOfOneContainerAreOneGroup) {
  const WidgetId window = ShownWindow();
  const WidgetId frame = ui->CreateControl(WidgetKind::kFrame, window);
  const WidgetId a = ui->CreateControl(WidgetKind::kOption, window);
  const WidgetId b = ui->CreateControl(WidgetKind::kOption, window);
  const WidgetId inFrame = ui->CreateControl(WidgetKind::kOption, frame);
  // None is chosen until the script or a person chooses one.
  EXPECT_EQ(IntOf(*ui, a, WidgetProperty::kValue), 0);
  // The option created in the frame is turned on first, to show that clicking b leaves it alone.
  EXPECT_EQ(IntOf(*ui, b, WidgetProperty::kValue), 0);
  ui->Set(inFrame, WidgetProperty::kValue, 1);
  ui->Set(a, WidgetProperty::kValue, 1);
  // Clicking b turns off a, its partner in the window's group.
  EXPECT_TRUE(ui->SimulateClick(b));
  EXPECT_EQ(IntOf(*ui, a, WidgetProperty::kValue), 0);
  EXPECT_EQ(IntOf(*ui, b, WidgetProperty::kValue), 1);
  EXPECT_EQ(IntOf(*ui, inFrame, WidgetProperty::kValue), 1);
  // Turning the chosen option off does not turn the other one back on, so the group can be left
  // with none chosen.
  ui->Set(b, WidgetProperty::kValue, 0);
  EXPECT_EQ(IntOf(*ui, b, WidgetProperty::kValue), 0);
  EXPECT_EQ(IntOf(*ui, a, WidgetProperty::kValue), 0);
}

// Destroying the button inside the mousedown handler ends the click there. No mouseup or click
// follows, yet SimulateClick still reports true.
TEST_P(WidgetBackendTest, AnActionEndsWhenItsProcedureRemovesTheWidget) {
  const WidgetId window = ShownWindow();
  const WidgetId button = ui->CreateControl(WidgetKind::kButton, window);
  sink.react = [&](WidgetEvent& event) {
    if (event.kind == WidgetEventKind::kMouseDown) ui->Destroy(button);
  };
  EXPECT_TRUE(ui->SimulateClick(button));
  EXPECT_EQ(sink.lines, (std::vector<std::string>{Format("focusgot #", button),
                                                  Format("mousedown # 1 32,12", button)}));
  EXPECT_FALSE(ui->Exists(button));
}

// The handler sets cancelled, which keeps the window shown. Each press of the close box raises
// "close" whether or not it is refused.
TEST_P(WidgetBackendTest, CloseBoxAsksAndHidesUnlessRefused) {
  const WidgetId window = ShownWindow();
  bool refuse = true;
  sink.react = [&](WidgetEvent& event) {
    if (event.kind == WidgetEventKind::kCloseRequest) event.cancelled = refuse;
  };
  PropertyValue visible;
  EXPECT_TRUE(ui->SimulateClose(window));
  ui->Get(window, WidgetProperty::kVisible, visible);
  EXPECT_EQ(visible, PropertyValue(true));
  refuse = false;
  EXPECT_TRUE(ui->SimulateClose(window));
  ui->Get(window, WidgetProperty::kVisible, visible);
  EXPECT_EQ(visible, PropertyValue(false));
  EXPECT_EQ(sink.lines,
            (std::vector<std::string>{Format("close #", window), Format("close #", window)}));
  // A hidden window has no close box to press.
  EXPECT_FALSE(ui->SimulateClose(window));
}

// While the dialog is modal, a click on the main window's button is refused. Its kEnabled still
// reads true.
TEST_P(WidgetBackendTest, AModalWindowKeepsTheOthersFromInput) {
  const WidgetId main = ShownWindow();
  const WidgetId button = ui->CreateControl(WidgetKind::kButton, main);
  const WidgetId dialog = ui->CreateWindow(platform::WindowStyle::kFixed);
  made.push_back(dialog);
  const WidgetId ok = ui->CreateControl(WidgetKind::kButton, dialog);
  // The rest of the test depends on the dialog being modal, so the test stops here if it is not.
  ASSERT_TRUE(ui->ShowModal(dialog));
  PumpBackend(GetParam(), 50);
  EXPECT_FALSE(ui->SimulateClick(button));
  EXPECT_TRUE(ui->SimulateClick(ok));
  // The other window still reads as enabled: the script did not turn it off.
  PropertyValue enabled;
  ui->Get(main, WidgetProperty::kEnabled, enabled);
  EXPECT_EQ(enabled, PropertyValue(true));
  // Hiding the dialog ends its modality, and the main button takes clicks again.
  ui->Set(dialog, WidgetProperty::kVisible, false);
  EXPECT_TRUE(ui->SimulateClick(button));
}

// After the pump, resizing gives exactly one "resize" line, and the new size reads back.
TEST_P(WidgetBackendTest, ResizingAWindowTellsOnce) {
  const WidgetId window = ShownWindow();
  EXPECT_TRUE(ui->SimulateResize(window, 400, 300));
  PumpBackend(GetParam(), 50);
  EXPECT_EQ(sink.lines, std::vector<std::string>{Format("resize #", window)});
  EXPECT_EQ(IntOf(*ui, window, WidgetProperty::kWidth), 400);
  EXPECT_EQ(IntOf(*ui, window, WidgetProperty::kHeight), 300);
}

// Moving focus from a to b records "focuslost" for a between the two "focusgot" lines. The clear
// before it drops any events from creating the controls.
TEST_P(WidgetBackendTest, FocusMovesWithItsEvents) {
  const WidgetId window = ShownWindow();
  const WidgetId a = ui->CreateControl(WidgetKind::kText, window);
  const WidgetId b = ui->CreateControl(WidgetKind::kButton, window);
  sink.lines.clear();
  EXPECT_TRUE(ui->Focus(a));
  EXPECT_TRUE(ui->Focus(b));
  PumpBackend(GetParam(), 50);
  EXPECT_EQ(ui->FocusedWidget(), b);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{Format("focusgot #", a), Format("focuslost #", a),
                                                  Format("focusgot #", b)}));
}

// The steady timer repeats every 50 ms. Its handler waits 60 ms inside each tick, which lets other
// timers run but must never start another steady tick, so the deepest nesting stays 1. The once
// timer is started as repeating but turns itself off in its first tick, so it ticks exactly once.
TEST_P(WidgetBackendTest, TimersTickWithoutNesting) {
  const platform::TimerId steady = ui->CreateTimer();
  const platform::TimerId once = ui->CreateTimer();
  int steadyDepth = 0;
  int steadyDeepest = 0;
  int steadyTicks = 0;
  int onceTicks = 0;
  sink.react = [&](WidgetEvent& event) {
    if (event.kind != WidgetEventKind::kTimer) return;
    if (event.timer == steady) {
      ++steadyTicks;
      steadyDeepest = std::max(steadyDeepest, ++steadyDepth);
      // A tick that lets time pass gives the other timers their turn, never itself.
      ui->SimulateWait(60);
      --steadyDepth;
    } else {
      ++onceTicks;
      // Switching itself off inside its tick keeps it off.
      ui->SetTimer(once, 30, false);
    }
  };
  // The arguments are the timer, its period in ms and whether it runs.
  ui->SetTimer(steady, 50, true);
  ui->SetTimer(once, 30, true);
  // 400 ms with 60 ms spent inside each steady tick still allows at least 2 steady ticks.
  ui->SimulateWait(400);
  // The steady timer is stopped before the checks and before both timers are destroyed.
  ui->SetTimer(steady, 50, false);
  EXPECT_GE(steadyTicks, 2);
  EXPECT_EQ(onceTicks, 1);
  EXPECT_EQ(steadyDeepest, 1);
  ui->DestroyTimer(steady);
  ui->DestroyTimer(once);
}

}  // namespace
}  // namespace wagora::testing
