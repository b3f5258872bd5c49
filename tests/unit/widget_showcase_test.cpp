// One window with a control of every kind, laid out as a script would: each is shown where it
// was put. With WAGORA_SCREENSHOT set to a PNG path, the screen is photographed for a person to
// look at (the wx run under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/unit/widget_backend.h"

namespace wagora::testing {
namespace {

using platform::PropertyValue;
using platform::WidgetId;
using platform::WidgetKind;
using platform::WidgetProperty;

// One control of the showcase: its kind, its place and size in the window's client pixels, and the
// caption to set, or nullptr to leave the backend's own.
struct Placed {
  WidgetKind kind;
  int x, y, width, height;
  const char16_t* text;
};

// Builds one window, creates a control for every listed entry and gives it its place, items and
// values, then pumps the backend once. It reads back X, width and visibility for each entry, and
// the frame's button X on its own.
TEST_P(WidgetBackendTest, EveryKindShowsWhereItWasPut) {
  const WidgetId window = ShownWindow();
  ui->Set(window, WidgetProperty::kText, ustring(u"すべての部品"));
  // 560 by 330 holds every entry: the frame, the right-most, ends at 380 + 170 = 550, and the
  // folder list, the lowest, at 230 + 90 = 320.
  ui->Set(window, WidgetProperty::kClientWidth, 560);
  ui->Set(window, WidgetProperty::kClientHeight, 330);
  const Placed controls[] = {
      {WidgetKind::kButton, 10, 10, 90, 30, u"実行する"},
      {WidgetKind::kText, 110, 12, 150, 26, u"日本語の入力"},
      {WidgetKind::kMultiLineText, 10, 50, 160, 70, u"文章テキスト\n二行目です"},
      {WidgetKind::kPicture, 180, 50, 80, 70, nullptr},
      {WidgetKind::kImage, 270, 50, 60, 40, nullptr},
      {WidgetKind::kLabel, 270, 100, 100, 20, u"ラベルです"},
      {WidgetKind::kDropDownList, 10, 130, 120, 30, nullptr},
      {WidgetKind::kComboBox, 140, 130, 130, 30, u"入力選択"},
      {WidgetKind::kHScrollBar, 10, 170, 160, 17, nullptr},
      {WidgetKind::kVScrollBar, 280, 130, 17, 90, nullptr},
      {WidgetKind::kCheck, 10, 195, 120, 24, u"チェック"},
      {WidgetKind::kOption, 140, 195, 120, 24, u"オプション"},
      {WidgetKind::kList, 310, 130, 110, 90, nullptr},
      {WidgetKind::kFrame, 380, 10, 170, 110, u"フレーム"},
      {WidgetKind::kShape, 10, 230, 60, 40, nullptr},
      {WidgetKind::kLine, 80, 250, 80, 1, nullptr},
      {WidgetKind::kFolderList, 170, 230, 120, 90, nullptr},
      {WidgetKind::kDriveList, 310, 230, 110, 30, nullptr},
  };
  // Kept in the order of `controls`, so ids[i] pairs with controls[i] in the checks below, and
  // ids[13] is the fourteenth entry, the frame.
  std::vector<WidgetId> ids;
  for (const Placed& c : controls) {
    const WidgetId id = ui->CreateControl(c.kind, window);
    // ASSERT returns from the test, so a kind the backend cannot create stops it before ids falls
    // out of step with controls.
    ASSERT_NE(id, platform::kNoWidget);
    ids.push_back(id);
    // A label fits its caption unless told otherwise; this one keeps the size it is given.
    if (c.kind == WidgetKind::kLabel) ui->Set(id, WidgetProperty::kAutoSize, false);
    ui->Set(id, WidgetProperty::kX, c.x);
    ui->Set(id, WidgetProperty::kY, c.y);
    ui->Set(id, WidgetProperty::kWidth, c.width);
    ui->Set(id, WidgetProperty::kHeight, c.height);
    // Entries with nullptr text keep whatever caption the backend gives them.
    if (c.text) ui->Set(id, WidgetProperty::kText, ustring(c.text));
    switch (c.kind) {
      case WidgetKind::kDropDownList:
        // The items exist before the selection is set, so index 0 names a real item.
        ui->InsertItem(id, -1, u"赤色");
        ui->InsertItem(id, -1, u"青色");
        ui->Set(id, WidgetProperty::kSelectedIndex, 0);
        break;
      case WidgetKind::kList:
        for (const char16_t* row : {u"りんご", u"みかん", u"ぶどう"}) ui->InsertItem(id, -1, row);
        // Index 1 selects the middle row of the three.
        ui->Set(id, WidgetProperty::kSelectedIndex, 1);
        break;
      case WidgetKind::kCheck:
      case WidgetKind::kOption:
        ui->Set(id, WidgetProperty::kValue, 1);
        break;
      case WidgetKind::kHScrollBar:
        ui->Set(id, WidgetProperty::kValue, 30);
        break;
      case WidgetKind::kShape:
        ui->Set(id, WidgetProperty::kShape, 2);
        ui->Set(id, WidgetProperty::kFillStyle, 0);
        ui->Set(id, WidgetProperty::kFillColor, 0x80C0FF);
        ui->Set(id, WidgetProperty::kLineWidth, 2);
        break;
      case WidgetKind::kLine:
        ui->Set(id, WidgetProperty::kLineWidth, 1);
        break;
      case WidgetKind::kPicture:
        ui->Set(id, WidgetProperty::kBackColor, 0xFFF0C0);
        break;
      default:
        break;
    }
  }
  // A button inside the frame, placed in the frame's own pixels.
  const WidgetId inFrame = ui->CreateControl(WidgetKind::kButton, ids[13]);
  ui->Set(inFrame, WidgetProperty::kX, 20);
  ui->Set(inFrame, WidgetProperty::kY, 30);
  ui->Set(inFrame, WidgetProperty::kWidth, 120);
  ui->Set(inFrame, WidgetProperty::kText, ustring(u"枠の中"));
  // Pumping once after every change lets the backend act on all of them before anything is read
  // back.
  PumpBackend(GetParam(), 300);

  // Only X, width and visibility are compared; Y and height are set but not checked. The label
  // keeps width 100 only because its auto size was turned off.
  for (size_t i = 0; i < ids.size(); ++i) {
    // The kind as a number marks which entry a failed expectation belongs to.
    SCOPED_TRACE(static_cast<int>(controls[i].kind));
    PropertyValue value;
    ui->Get(ids[i], WidgetProperty::kX, value);
    EXPECT_EQ(value, PropertyValue(controls[i].x));
    ui->Get(ids[i], WidgetProperty::kWidth, value);
    EXPECT_EQ(value, PropertyValue(controls[i].width));
    ui->Get(ids[i], WidgetProperty::kVisible, value);
    EXPECT_EQ(value, PropertyValue(true));
  }
  PropertyValue value;
  // The expected 20, not 400, means the backend reports a child's X relative to its frame and not
  // the window.
  ui->Get(inFrame, WidgetProperty::kX, value);
  EXPECT_EQ(value, PropertyValue(20));
  // The screenshot is taken only in the wx run and only when the variable names a path; `import
  // -window root` captures the whole screen into that path, which is single-quoted so spaces in it
  // survive the shell.
  if (const char* shot = std::getenv("WAGORA_SCREENSHOT"); shot && GetParam() == "wx") {
    const std::string command = std::string("import -window root '") + shot + "'";
    // EXPECT marks a failed capture without stopping the test.
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

}  // namespace
}  // namespace wagora::testing
