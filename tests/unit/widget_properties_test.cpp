// Widget properties read back what was written, start from the same defaults and refuse the same
// values in both backends; list rows and containers behave alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/widget_rules.h"
#include "tests/unit/widget_backend.h"

namespace wagora::testing {
namespace {

using platform::PropertyResult;
using platform::PropertyValue;
using platform::WidgetId;
using platform::WidgetKind;
using platform::WidgetProperty;

// Prefixes each value with its type, so comparing Show strings fails when the type differs even if
// the number matches (int 1 against bool true). It also gives readable failure output. Doubles go
// through std::to_string, so 9.0 prints as "double 9.000000". Any value that is not int, double or
// bool is treated as text, and std::get throws if it is not.
std::string Show(const PropertyValue& value) {
  if (auto* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return "double " + std::to_string(*d);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return "text " + ToUtf8(std::get<ustring>(value));
}

// One expectation: create a control of `kind` and read `property` before writing anything to it.
struct DefaultCase {
  WidgetKind kind;
  WidgetProperty property;
  PropertyValue expected;
};

TEST_P(WidgetBackendTest, NewWidgetsStartFromTheSameDefaults) {
  const WidgetId window = ShownWindow();
  const DefaultCase cases[] = {
      {WidgetKind::kButton, WidgetProperty::kText, ustring(u"ボタン")},
      {WidgetKind::kButton, WidgetProperty::kWidth, 65},
      {WidgetKind::kButton, WidgetProperty::kHeight, 25},
      {WidgetKind::kButton, WidgetProperty::kX, 0},
      {WidgetKind::kButton, WidgetProperty::kVisible, true},
      {WidgetKind::kButton, WidgetProperty::kEnabled, true},
      {WidgetKind::kButton, WidgetProperty::kFontName, ustring(u"IPAGothic")},
      {WidgetKind::kButton, WidgetProperty::kFontSize, 9.0},
      {WidgetKind::kButton, WidgetProperty::kFontBold, false},
      {WidgetKind::kButton, WidgetProperty::kBackColor, platform::kColorButtonFace},
      {WidgetKind::kLabel, WidgetProperty::kText, ustring(u"ラベル")},
      {WidgetKind::kFrame, WidgetProperty::kText, ustring(u"フレーム")},
      {WidgetKind::kCheck, WidgetProperty::kValue, 0},
      {WidgetKind::kText, WidgetProperty::kText, ustring()},
      {WidgetKind::kMultiLineText, WidgetProperty::kHeight, 57},
      {WidgetKind::kPicture, WidgetProperty::kBackColor, 0xFFFFFF},
      {WidgetKind::kHScrollBar, WidgetProperty::kMaximum, 100},
      {WidgetKind::kHScrollBar, WidgetProperty::kLargeChange, 10},
      {WidgetKind::kVScrollBar, WidgetProperty::kValue, 0},
      {WidgetKind::kList, WidgetProperty::kSelectedIndex, -1},
      {WidgetKind::kList, WidgetProperty::kItemCount, 0},
      {WidgetKind::kDriveList, WidgetProperty::kDrive, ustring(u"/")},
      {WidgetKind::kText, WidgetProperty::kAcceptsFiles, true},
      {WidgetKind::kButton, WidgetProperty::kAcceptsFiles, false},
  };
  // Each case gets a fresh control that is destroyed afterwards, so no case sees the defaults or
  // writes of another.
  for (const DefaultCase& c : cases) {
    const WidgetId id = ui->CreateControl(c.kind, window);
    PropertyValue value;
    ASSERT_EQ(ui->Get(id, c.property, value), PropertyResult::kOk);
    // The enums print as plain ints, so a failure names its case by number.
    EXPECT_EQ(Show(value), Show(c.expected))
        << "kind " << int(c.kind) << " property " << int(c.property);
    ui->Destroy(id);
  }
  // The window from ShownWindow is read as-is, so its title default is checked without creating a
  // new window.
  PropertyValue title;
  ui->Get(window, WidgetProperty::kText, title);
  EXPECT_EQ(Show(title), "text Wagora");
}

// A write and what reads back afterwards (the written value itself when `read` is empty).
struct WriteCase {
  WidgetKind kind;
  WidgetProperty property;
  PropertyValue written;
  // The result Set must return; most cases expect kOk and leave it out.
  PropertyResult result = PropertyResult::kOk;
  std::optional<PropertyValue> read = std::nullopt;
};

TEST_P(WidgetBackendTest, WrittenPropertiesReadBack) {
  const WidgetId window = ShownWindow();
  // Some cases read back something other than what they wrote. An int 1 for italic reads back as
  // bool true. A value of 500 on a scroll bar is clamped to its default maximum of 100 with kOk,
  // while 70000 is refused and leaves 0. A check value of 3 and a shape of 6 are refused and leave
  // the default. The wrong type or a negative width leaves the button's defaults. A list's item
  // count is refused as a write but still reads 0, and selecting index 0 on an empty list is
  // refused.
  const WriteCase cases[] = {
      {WidgetKind::kButton, WidgetProperty::kText, ustring(u"決定")},
      {WidgetKind::kButton, WidgetProperty::kX, 10},
      {WidgetKind::kButton, WidgetProperty::kY, 20},
      {WidgetKind::kButton, WidgetProperty::kWidth, 80},
      {WidgetKind::kButton, WidgetProperty::kHeight, 30},
      {WidgetKind::kButton, WidgetProperty::kVisible, false},
      {WidgetKind::kButton, WidgetProperty::kEnabled, false},
      {WidgetKind::kButton, WidgetProperty::kFontSize, 12.5},
      {WidgetKind::kButton, WidgetProperty::kFontBold, true},
      {WidgetKind::kButton, WidgetProperty::kFontItalic, 1, PropertyResult::kOk, true},
      {WidgetKind::kLabel, WidgetProperty::kFontUnderline, true},
      {WidgetKind::kLabel, WidgetProperty::kFontStrike, true},
      {WidgetKind::kLabel, WidgetProperty::kFontName, ustring(u"IPAMincho")},
      {WidgetKind::kLabel, WidgetProperty::kForeColor, 0xFF0000},
      {WidgetKind::kLabel, WidgetProperty::kBackColor, 0x00FF80},
      {WidgetKind::kLabel, WidgetProperty::kAlignment, 2},
      {WidgetKind::kButton, WidgetProperty::kToolTip, ustring(u"押してください")},
      {WidgetKind::kButton, WidgetProperty::kMousePointer, 11},
      {WidgetKind::kButton, WidgetProperty::kTabIndex, 3},
      {WidgetKind::kText, WidgetProperty::kText, ustring(u"こんにちは")},
      {WidgetKind::kText, WidgetProperty::kReadOnly, true},
      {WidgetKind::kText, WidgetProperty::kPasswordChar, ustring(u"*")},
      {WidgetKind::kText, WidgetProperty::kMaxLength, 5},
      {WidgetKind::kMultiLineText, WidgetProperty::kWordWrap, true},
      {WidgetKind::kCheck, WidgetProperty::kValue, 2},
      {WidgetKind::kCheck, WidgetProperty::kValue, 3, PropertyResult::kBadValue, 0},
      {WidgetKind::kHScrollBar, WidgetProperty::kValue, 40},
      {WidgetKind::kHScrollBar, WidgetProperty::kValue, 500, PropertyResult::kOk, 100},
      {WidgetKind::kHScrollBar, WidgetProperty::kValue, 70000, PropertyResult::kBadValue, 0},
      {WidgetKind::kShape, WidgetProperty::kShape, 3},
      {WidgetKind::kShape, WidgetProperty::kShape, 6, PropertyResult::kBadValue, 0},
      {WidgetKind::kShape, WidgetProperty::kLineWidth, 4},
      {WidgetKind::kLine, WidgetProperty::kLineColor, 0x0000FF},
      {WidgetKind::kShape, WidgetProperty::kFillStyle, 0},
      {WidgetKind::kImage, WidgetProperty::kStretch, true},
      {WidgetKind::kList, WidgetProperty::kMultiSelect, true},
      {WidgetKind::kButton, WidgetProperty::kDefaultButton, true},
      {WidgetKind::kButton, WidgetProperty::kText, 5, PropertyResult::kBadValue,
       ustring(u"ボタン")},
      {WidgetKind::kButton, WidgetProperty::kWidth, ustring(u"5"), PropertyResult::kBadValue, 65},
      {WidgetKind::kButton, WidgetProperty::kWidth, -1, PropertyResult::kBadValue, 65},
      {WidgetKind::kButton, WidgetProperty::kShape, 1, PropertyResult::kNotForKind},
      {WidgetKind::kList, WidgetProperty::kItemCount, 1, PropertyResult::kNotForKind, 0},
      {WidgetKind::kList, WidgetProperty::kSelectedIndex, 0, PropertyResult::kBadValue, -1},
      {WidgetKind::kPicture, WidgetProperty::kPictureFile, ustring(u"/nonexistent.png"),
       PropertyResult::kBadValue, ustring()},
  };
  // A new control per case, so a refused write is compared against that kind's default and not
  // against an earlier case.
  for (const WriteCase& c : cases) {
    const WidgetId id = ui->CreateControl(c.kind, window);
    // Every failure inside the loop carries this label, which names the kind, the property and the
    // written value.
    SCOPED_TRACE("kind " + std::to_string(int(c.kind)) + " property " +
                 std::to_string(int(c.property)) + " written " + Show(c.written));
    EXPECT_EQ(ui->Set(id, c.property, c.written), c.result);
    PropertyValue value;
    // kNotForKind with no `read` means the kind has no such property, so Get must refuse it too. A
    // case that gives `read` (the list's item count) can be read but not written, so it goes to
    // the other branch.
    if (c.result == PropertyResult::kNotForKind && !c.read) {
      EXPECT_EQ(ui->Get(id, c.property, value), PropertyResult::kNotForKind);
    } else {
      ASSERT_EQ(ui->Get(id, c.property, value), PropertyResult::kOk);
      // Without `read` the written value itself must come back.
      EXPECT_EQ(Show(value), Show(c.read.value_or(c.written)));
    }
    ui->Destroy(id);
  }
}

// Unlike the control test, every case writes to the same window in order. That is why the refused
// transparency of 101 expects the 40 written just before it.
TEST_P(WidgetBackendTest, WindowPropertiesReadBack) {
  const WidgetId window = ShownWindow();
  const WriteCase cases[] = {
      {WidgetKind::kWindow, WidgetProperty::kText, ustring(u"計算機")},
      {WidgetKind::kWindow, WidgetProperty::kWidth, 400},
      {WidgetKind::kWindow, WidgetProperty::kHeight, 250},
      {WidgetKind::kWindow, WidgetProperty::kTransparency, 40},
      {WidgetKind::kWindow, WidgetProperty::kTransparency, 101, PropertyResult::kBadValue, 40},
      {WidgetKind::kWindow, WidgetProperty::kAlwaysOnTop, true},
      {WidgetKind::kWindow, WidgetProperty::kWindowStyle, 1},
      {WidgetKind::kWindow, WidgetProperty::kMaximizeBox, false},
      {WidgetKind::kWindow, WidgetProperty::kItemCount, 1, PropertyResult::kNotForKind},
      {WidgetKind::kWindow, WidgetProperty::kIconFile, ustring(u"/nonexistent.png"),
       PropertyResult::kBadValue, ustring()},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE("property " + std::to_string(int(c.property)) + " written " + Show(c.written));
    EXPECT_EQ(ui->Set(window, c.property, c.written), c.result);
    // The backend picked by the test parameter is pumped between each write and its read-back.
    PumpBackend(GetParam(), 20);
    PropertyValue value;
    // No window case sets `read` together with kNotForKind, so the result alone decides whether
    // Get must refuse.
    if (c.result == PropertyResult::kNotForKind) {
      EXPECT_EQ(ui->Get(window, c.property, value), PropertyResult::kNotForKind);
    } else {
      ASSERT_EQ(ui->Get(window, c.property, value), PropertyResult::kOk);
      EXPECT_EQ(Show(value), Show(c.read.value_or(c.written)));
    }
  }
}

TEST_P(WidgetBackendTest, TextSelectionAndCaret) {
  const WidgetId window = ShownWindow();
  const WidgetId text = ui->CreateControl(WidgetKind::kMultiLineText, window);
  ASSERT_EQ(ui->Set(text, WidgetProperty::kText, ustring(u"一\n二行目")), PropertyResult::kOk);
  // The newline is one unit, so the text indexes as 一 0, newline 1, 二 2, 行 3, 目 4; start 3 with
  // length 2 selects 行目.
  ui->Set(text, WidgetProperty::kSelStart, 3);
  ui->Set(text, WidgetProperty::kSelLength, 2);
  PropertyValue value;
  ui->Get(text, WidgetProperty::kSelText, value);
  EXPECT_EQ(Show(value), "text 行目");
  // The selection sits on the second line, and the caret line counts from 1, giving 2.
  ui->Get(text, WidgetProperty::kCaretLine, value);
  EXPECT_EQ(Show(value), "int 2");
  // Writing kSelText replaces the selected 行目 with X, which leaves four units.
  ui->Set(text, WidgetProperty::kSelText, ustring(u"X"));
  ui->Get(text, WidgetProperty::kText, value);
  EXPECT_EQ(Show(value), "text 一\n二X");
  // A start past the end is clamped to the text length, 4, and not refused.
  ui->Set(text, WidgetProperty::kSelStart, 99);
  ui->Get(text, WidgetProperty::kSelStart, value);
  EXPECT_EQ(Show(value), "int 4");

  // A single-line box with a limit cuts its text to the limit at once.
  const WidgetId line = ui->CreateControl(WidgetKind::kText, window);
  // The text is written before the limit, so the limit must cut text that is already there, from
  // five characters to three.
  ui->Set(line, WidgetProperty::kText, ustring(u"あいうえお"));
  ui->Set(line, WidgetProperty::kMaxLength, 3);
  ui->Get(line, WidgetProperty::kText, value);
  EXPECT_EQ(Show(value), "text あいう");
}

TEST_P(WidgetBackendTest, ListRows) {
  const WidgetId window = ShownWindow();
  // The same steps run for the three list kinds, and the trace names the failing kind by number.
  for (WidgetKind kind : {WidgetKind::kList, WidgetKind::kDropDownList, WidgetKind::kComboBox}) {
    SCOPED_TRACE(int(kind));
    const WidgetId list = ui->CreateControl(kind, window);
    EXPECT_EQ(ui->InsertItem(list, -1, u"b"), PropertyResult::kOk);
    EXPECT_EQ(ui->InsertItem(list, -1, u"c"), PropertyResult::kOk);
    // Index 0 inserts in front, giving a, b, c; index 9 lies past the three rows and is refused.
    EXPECT_EQ(ui->InsertItem(list, 0, u"a"), PropertyResult::kOk);
    EXPECT_EQ(ui->InsertItem(list, 9, u"z"), PropertyResult::kBadValue);
    // Index 2 is c, and reading kText of a list gives the selected row's text.
    ui->Set(list, WidgetProperty::kSelectedIndex, 2);
    PropertyValue value;
    ui->Get(list, WidgetProperty::kText, value);
    EXPECT_EQ(Show(value), "text c");
    // Removing row 0 leaves b and c; index 5 is out of range and changes nothing.
    EXPECT_EQ(ui->RemoveItem(list, 0), PropertyResult::kOk);
    EXPECT_EQ(ui->RemoveItem(list, 5), PropertyResult::kBadValue);
    ui->Get(list, WidgetProperty::kItemCount, value);
    EXPECT_EQ(Show(value), "int 2");
    ustring row;
    EXPECT_EQ(ui->ItemText(list, 1, row), PropertyResult::kOk);
    EXPECT_EQ(row, u"c");
    EXPECT_EQ(ui->SetItemText(list, 0, u"B"), PropertyResult::kOk);
    ui->ItemText(list, 0, row);
    EXPECT_EQ(row, u"B");
    // A sorted list puts new rows in their place.
    ui->Set(list, WidgetProperty::kSorted, true);
    ui->InsertItem(list, -1, u"A");
    ui->ItemText(list, 0, row);
    EXPECT_EQ(row, u"A");
    // Clearing also resets the selection to -1, as on a new list.
    EXPECT_EQ(ui->ClearItems(list), PropertyResult::kOk);
    ui->Get(list, WidgetProperty::kItemCount, value);
    EXPECT_EQ(Show(value), "int 0");
    ui->Get(list, WidgetProperty::kSelectedIndex, value);
    EXPECT_EQ(Show(value), "int -1");
  }
  // A fresh list, so the selection tests start from nothing chosen.
  const WidgetId list = ui->CreateControl(WidgetKind::kList, window);
  for (const char16_t* row : {u"一", u"二", u"三"}) ui->InsertItem(list, -1, row);
  ui->Set(list, WidgetProperty::kMultiSelect, true);
  ui->SelectItem(list, 0, true);
  ui->SelectItem(list, 2, true);
  bool selected = false;
  ui->ItemSelected(list, 0, selected);
  EXPECT_TRUE(selected);
  ui->ItemSelected(list, 2, selected);
  EXPECT_TRUE(selected);
  // Back to one row at a time, the first chosen row stays.
  ui->Set(list, WidgetProperty::kMultiSelect, false);
  ui->ItemSelected(list, 2, selected);
  EXPECT_FALSE(selected);
  PropertyValue value;
  ui->Get(list, WidgetProperty::kSelectedIndex, value);
  EXPECT_EQ(Show(value), "int 0");
  // Row operations on a kind without rows return kNotForKind and not kBadValue.
  EXPECT_EQ(ui->InsertItem(ui->CreateControl(WidgetKind::kButton, window), -1, u"x"),
            PropertyResult::kNotForKind);
}

TEST_P(WidgetBackendTest, FolderListShowsSubfolders) {
  namespace fs = std::filesystem;
  // The folder name includes the process id, so test processes running at the same time do not
  // share a folder.
  const fs::path folder =
      fs::temp_directory_path() / ("wagora_folders_" + std::to_string(getpid()));
  fs::create_directories(folder / "乙");
  fs::create_directories(folder / "甲");
  // The hidden folder and file.txt should not be listed, which leaves only the two visible
  // subfolders.
  fs::create_directories(folder / ".hidden");
  { std::ofstream(folder / "file.txt") << "x"; }
  const WidgetId window = ShownWindow();
  const WidgetId list = ui->CreateControl(WidgetKind::kFolderList, window);
  EXPECT_EQ(ui->Set(list, WidgetProperty::kFolder, FromUtf8(folder.string())), PropertyResult::kOk);
  PropertyValue value;
  ui->Get(list, WidgetProperty::kItemCount, value);
  EXPECT_EQ(Show(value), "int 2");
  ustring row;
  ui->ItemText(list, 0, row);
  EXPECT_EQ(row, u"乙");
  // A missing folder is refused, and the list keeps the folder it had.
  EXPECT_EQ(ui->Set(list, WidgetProperty::kFolder, ustring(u"/nonexistent/folder")),
            PropertyResult::kBadValue);
  ui->Get(list, WidgetProperty::kFolder, value);
  EXPECT_EQ(Show(value), "text " + folder.string());
  // Only EXPECTs come before this line, so the temporary folder is removed even when a check
  // fails.
  fs::remove_all(folder);
}

TEST_P(WidgetBackendTest, ContainersHoldAndTakeTheirControls) {
  const WidgetId window = ShownWindow();
  const WidgetId frame = ui->CreateControl(WidgetKind::kFrame, window);
  const WidgetId picture = ui->CreateControl(WidgetKind::kPicture, window);
  const WidgetId button = ui->CreateControl(WidgetKind::kButton, frame);
  ASSERT_NE(button, platform::kNoWidget);
  EXPECT_EQ(ui->ParentOf(button), frame);
  // A button cannot hold controls, and a window cannot be made as a control; both return
  // kNoWidget.
  EXPECT_EQ(ui->CreateControl(WidgetKind::kButton, button), platform::kNoWidget);
  EXPECT_EQ(ui->CreateControl(WidgetKind::kWindow, window), platform::kNoWidget);
  ui->Set(button, WidgetProperty::kX, 7);
  // Moving to another container keeps the control's X of 7.
  EXPECT_TRUE(ui->Reparent(button, picture));
  EXPECT_EQ(ui->ParentOf(button), picture);
  PropertyValue x;
  ui->Get(button, WidgetProperty::kX, x);
  EXPECT_EQ(Show(x), "int 7");
  // A container cannot go into its own control.
  const WidgetId inner = ui->CreateControl(WidgetKind::kFrame, picture);
  // Putting picture inside inner, its own child, would form a cycle, so Reparent returns false.
  EXPECT_FALSE(ui->Reparent(picture, inner));
  // Destroying a container also destroys the controls inside it, at every depth, and leaves its
  // siblings alone.
  EXPECT_TRUE(ui->Destroy(picture));
  EXPECT_FALSE(ui->Exists(button));
  EXPECT_FALSE(ui->Exists(inner));
  EXPECT_TRUE(ui->Exists(frame));
  // An id from a destroyed control is refused by Set and by a second Destroy.
  EXPECT_EQ(ui->Set(button, WidgetProperty::kX, 1), PropertyResult::kNoSuchWidget);
  EXPECT_FALSE(ui->Destroy(button));
}

TEST_P(WidgetBackendTest, EveryWindowStyleAndControlKindIsMade) {
  // Window styles 0 to 5 are each made, and each reads back its own style number.
  for (int style = 0; style <= 5; ++style) {
    const WidgetId window = ui->CreateWindow(static_cast<platform::WindowStyle>(style));
    ASSERT_NE(window, platform::kNoWidget);
    // Each new window is kept in made.
    made.push_back(window);
    PropertyValue value;
    ui->Get(window, WidgetProperty::kWindowStyle, value);
    EXPECT_EQ(Show(value), "int " + std::to_string(style));
  }
  const WidgetId window = ShownWindow();
  // Kinds run from 1 to one below kWidgetKindCount, so the kind with value 0 is not tried here.
  for (int kind = 1; kind < platform::kWidgetKindCount; ++kind) {
    const WidgetId id = ui->CreateControl(static_cast<WidgetKind>(kind), window);
    ASSERT_NE(id, platform::kNoWidget) << kind;
    EXPECT_EQ(ui->KindOf(id), static_cast<WidgetKind>(kind));
  }
}

}  // namespace
}  // namespace wagora::testing
