// The property table of the widget kinds, their value types and ranges, and their defaults.
#include "platform/widget_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/key_stroke.h"

namespace wagora::platform {
namespace {

using K = WidgetKind;
using P = WidgetProperty;

// A mask with the low kWidgetKindCount bits set, one per kind. The shift only works for fewer than
// 32 kinds.
constexpr uint32_t kAll = (1u << kWidgetKindCount) - 1;
// Every kind but the window; the Dock row uses it.
constexpr uint32_t kControls = kAll & ~KindBit(K::kWindow);
constexpr uint32_t kLists =
    KindSet(K::kList, K::kDropDownList, K::kComboBox, K::kFolderList, K::kDriveList);
constexpr uint32_t kTexts = KindSet(K::kText, K::kMultiLineText);
constexpr uint32_t kTextInputs = kTexts | KindBit(K::kComboBox);
constexpr uint32_t kScrollBars = KindSet(K::kHScrollBar, K::kVScrollBar);
constexpr uint32_t kExtended = KindSet(K::kProgressBar, K::kSlider, K::kStatusBar, K::kToolBar,
                                       K::kTabStrip, K::kListView, K::kTreeView, K::kGrid);
// Extended controls whose rows are items (the row calls reach them).
constexpr uint32_t kItemRows =
    KindSet(K::kStatusBar, K::kToolBar, K::kTabStrip, K::kListView, K::kGrid);
// List and tree views share the CheckBoxes, LabelEdit and FullRowSelect rows.
constexpr uint32_t kViews = KindSet(K::kListView, K::kTreeView);
// Controls that show data on the window's colours rather than the buttons'.
constexpr uint32_t kDataViews = kViews | KindBit(K::kGrid);
// Kinds that have a range of values.
constexpr uint32_t kRanges = kScrollBars | KindSet(K::kProgressBar, K::kSlider);
// Controls a person can tab to.
constexpr uint32_t kFocusable = KindSet(
    K::kButton, K::kText, K::kMultiLineText, K::kPicture, K::kDropDownList, K::kComboBox,
    K::kHScrollBar, K::kVScrollBar, K::kCheck, K::kOption, K::kList, K::kFolderList, K::kDriveList,
    K::kRichText, K::kSlider, K::kTabStrip, K::kListView, K::kTreeView, K::kGrid);

// One property's value type, the mask of kinds that have it, whether scripts may only read it, and
// an inclusive range. NormaliseValue applies the range to int properties only, after rounding. The
// rows fill the trailing fields by position, so {P::kWidth, T::kInt, kAll, false, 0} means minimum
// 0 with no maximum.
struct Row {
  P property;
  PropertyType type;
  uint32_t kinds;
  bool readOnly = false;
  int minimum = INT32_MIN;
  int maximum = INT32_MAX;
};

using T = PropertyType;
// One row per property, in the order of WidgetProperty.
constexpr Row kRows[] = {
    {P::kText, T::kText,
     kAll & ~KindSet(K::kShape, K::kLine, K::kHScrollBar, K::kVScrollBar, K::kPicture, K::kImage,
                     K::kRichText)},
    {P::kX, T::kInt, kAll},
    {P::kY, T::kInt, kAll},
    {P::kWidth, T::kInt, kAll, false, 0},
    {P::kHeight, T::kInt, kAll, false, 0},
    {P::kClientWidth, T::kInt, kAll, false, 0},
    {P::kClientHeight, T::kInt, kAll, false, 0},
    {P::kVisible, T::kBool, kAll},
    {P::kEnabled, T::kBool, kAll},
    {P::kForeColor, T::kInt, kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kLine)},
    {P::kBackColor, T::kInt, kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kLine)},
    {P::kFontName, T::kText,
     kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kShape, K::kLine, K::kImage)},
    {P::kFontSize, T::kDouble,
     kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kShape, K::kLine, K::kImage)},
    {P::kFontBold, T::kBool,
     kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kShape, K::kLine, K::kImage)},
    {P::kFontItalic, T::kBool,
     kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kShape, K::kLine, K::kImage)},
    {P::kFontUnderline, T::kBool,
     kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kShape, K::kLine, K::kImage)},
    {P::kFontStrike, T::kBool,
     kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kShape, K::kLine, K::kImage)},
    {P::kToolTip, T::kText, kAll & ~KindSet(K::kShape, K::kLine)},
    {P::kMousePointer, T::kInt, kAll & ~KindSet(K::kShape, K::kLine), false, 0, 99},
    {P::kCursorFile, T::kText, kAll & ~KindSet(K::kShape, K::kLine)},
    {P::kTabIndex, T::kInt, kFocusable | KindBit(K::kFrame), false, 0},
    {P::kTabStop, T::kBool, kFocusable},
    {P::kAcceptsFiles, T::kBool, kAll & ~KindSet(K::kShape, K::kLine)},
    {P::kFocused, T::kBool, kAll, true},
    {P::kItemCount, T::kInt, kLists | kItemRows | KindBit(K::kTreeView), true},
    {P::kSelectedIndex, T::kInt, kLists | KindSet(K::kTabStrip, K::kListView), false, -1},
    {P::kMultiSelect, T::kBool, KindSet(K::kList, K::kListView)},
    {P::kSorted, T::kBool, KindSet(K::kList, K::kDropDownList, K::kComboBox)},
    {P::kValue, T::kInt, kRanges | KindSet(K::kCheck, K::kOption), false, -32768, 32767},
    {P::kMinimum, T::kInt, kRanges, false, -32768, 32767},
    {P::kMaximum, T::kInt, kRanges, false, -32768, 32767},
    {P::kSmallChange, T::kInt, kScrollBars | KindBit(K::kSlider), false, 1, 32767},
    {P::kLargeChange, T::kInt, kScrollBars | KindBit(K::kSlider), false, 1, 32767},
    {P::kReadOnly, T::kBool, kTexts},
    {P::kPasswordChar, T::kText, KindBit(K::kText)},
    {P::kMaxLength, T::kInt, kTexts, false, 0},
    {P::kSelStart, T::kInt, kTextInputs, false, 0},
    {P::kSelLength, T::kInt, kTextInputs, false, 0},
    {P::kSelText, T::kText, kTextInputs},
    {P::kCaretLine, T::kInt, kTexts, true},
    {P::kCaretColumn, T::kInt, kTexts, true},
    {P::kWordWrap, T::kBool, KindSet(K::kMultiLineText, K::kLabel)},
    {P::kScrollBars, T::kInt, KindBit(K::kMultiLineText), false, 0, 3},
    {P::kDefaultButton, T::kBool, KindBit(K::kButton)},
    {P::kCancelButton, T::kBool, KindBit(K::kButton)},
    {P::kAlignment, T::kInt, KindSet(K::kLabel, K::kText, K::kMultiLineText), false, 0, 2},
    {P::kAutoSize, T::kBool, KindSet(K::kLabel, K::kPicture)},
    {P::kTransparentBack, T::kBool, KindBit(K::kLabel)},
    {P::kBorderStyle, T::kInt, KindSet(K::kPicture, K::kImage, K::kLabel, K::kText), false, 0, 1},
    {P::kPictureFile, T::kText, KindSet(K::kWindow, K::kPicture, K::kImage, K::kButton)},
    {P::kStretch, T::kBool, KindBit(K::kImage)},
    {P::kShape, T::kInt, KindBit(K::kShape), false, 0, 5},
    {P::kLineWidth, T::kInt, KindSet(K::kShape, K::kLine), false, 1, 100},
    {P::kLineColor, T::kInt, KindSet(K::kShape, K::kLine)},
    {P::kLineStyle, T::kInt, KindSet(K::kShape, K::kLine), false, 0, 4},
    {P::kFillColor, T::kInt, KindSet(K::kShape, K::kWindow, K::kPicture)},
    {P::kFillStyle, T::kInt, KindBit(K::kShape), false, 0, 1},
    {P::kFolder, T::kText, KindBit(K::kFolderList)},
    {P::kDrive, T::kText, KindBit(K::kDriveList)},
    {P::kWindowState, T::kInt, KindBit(K::kWindow), false, 0, 2},
    {P::kWindowStyle, T::kInt, KindBit(K::kWindow), false, 0, 5},
    {P::kAlwaysOnTop, T::kBool, KindBit(K::kWindow)},
    {P::kTransparency, T::kInt, KindBit(K::kWindow), false, 0, 100},
    {P::kIconFile, T::kText, KindBit(K::kWindow)},
    {P::kMinimizeBox, T::kBool, KindBit(K::kWindow)},
    {P::kMaximizeBox, T::kBool, KindBit(K::kWindow)},
    {P::kSystemMenu, T::kBool, KindBit(K::kWindow)},
    {P::kShowInTaskbar, T::kBool, KindBit(K::kWindow)},
    {P::kActive, T::kBool, KindBit(K::kWindow), true},
    {P::kMaskColor, T::kInt, kAll & ~KindSet(K::kHScrollBar, K::kVScrollBar, K::kLine)},
    {P::kDock, T::kInt, kControls, false, 0, 4},
    {P::kImeMode, T::kInt, kTextInputs, false, 0, 8},
    {P::kAccessKey, T::kBool, KindBit(K::kLabel)},
    {P::kVertical, T::kBool, KindSet(K::kProgressBar, K::kSlider)},
    {P::kSmooth, T::kBool, KindBit(K::kProgressBar)},
    {P::kTickFrequency, T::kInt, KindBit(K::kSlider), false, 0, 32767},
    {P::kTickPosition, T::kInt, KindBit(K::kSlider), false, 0, 3},
    {P::kTabPosition, T::kInt, KindBit(K::kTabStrip), false, 0, 3},
    {P::kClientX, T::kInt, KindBit(K::kTabStrip), true},
    {P::kClientY, T::kInt, KindBit(K::kTabStrip), true},
    {P::kView, T::kInt, KindBit(K::kListView), false, 0, 3},
    {P::kCheckBoxes, T::kBool, kViews},
    {P::kLabelEdit, T::kBool, kViews},
    {P::kGridLines, T::kBool, KindBit(K::kListView)},
    {P::kFullRowSelect, T::kBool, kViews},
    {P::kColumnCount, T::kInt, KindSet(K::kListView, K::kGrid), false, 0, 100000},
    {P::kRowCount, T::kInt, KindBit(K::kGrid), false, 0, 10000000},
    {P::kCurrentRow, T::kInt, KindBit(K::kGrid), false, 0},
    {P::kCurrentColumn, T::kInt, KindBit(K::kGrid), false, 0},
    {P::kSelectionRows, T::kInt, KindBit(K::kGrid), false, 1},
    {P::kSelectionColumns, T::kInt, KindBit(K::kGrid), false, 1},
    {P::kSelectedNode, T::kInt, KindBit(K::kTreeView), false, 0},
};
// A property added to WidgetProperty without a row here fails the build.
static_assert(std::size(kRows) == kWidgetPropertyCount, "one row per property");

// Checks that row i describes property i. This lets RowOf index the table directly instead of
// searching it, and a row added out of place fails the build.
constexpr bool RowsInOrder() {
  for (int i = 0; i < kWidgetPropertyCount; ++i) {
    if (static_cast<int>(kRows[i].property) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "rows in the order of WidgetProperty");

// `property` must be one of the WidgetProperty values below kWidgetPropertyCount; the asserts
// above make the index the right row.
const Row& RowOf(P property) {
  return kRows[static_cast<int>(property)];
}

struct Size {
  int width;
  int height;
};

// Sizes of new controls in pixels, the sizes script authors lay their windows out for.
Size DefaultSize(K kind) {
  // Every enumerator returns from the switch. The {0, 0} after it is reached only for a value
  // outside them.
  switch (kind) {
    case K::kWindow:
      return {kDefaultWindowWidth, kDefaultWindowHeight};
    case K::kButton:
      return {65, 25};
    case K::kText:
      return {65, 18};
    case K::kMultiLineText:
      return {65, 57};
    case K::kPicture:
      return {65, 49};
    case K::kImage:
      return {73, 49};
    case K::kLabel:
      return {65, 12};
    case K::kDropDownList:
    case K::kComboBox:
      return {65, 20};
    case K::kHScrollBar:
      return {73, 17};
    case K::kVScrollBar:
      return {17, 65};
    // A GTK check or radio indicator needs 18 pixels of height with its padding.
    case K::kCheck:
      return {65, 18};
    case K::kOption:
      return {73, 18};
    case K::kList:
      return {65, 18};
    case K::kFrame:
      return {73, 33};
    case K::kShape:
      return {17, 17};
    case K::kLine:
      return {33, 1};
    case K::kFolderList:
    case K::kDriveList:
      return {49, 20};
    case K::kRichText:
      return {97, 65};
    case K::kProgressBar:
      return {100, 20};
    case K::kSlider:
      return {100, 30};
    case K::kStatusBar:
    case K::kToolBar:
      return {312, 24};
    case K::kTabStrip:
      return {200, 150};
    case K::kListView:
    case K::kTreeView:
    case K::kGrid:
      return {200, 150};
  }
  return {0, 0};
}

// Only these six kinds start with a caption. Every other kind starts with empty text, and the
// window takes its title from kDefaultWindowTitle.
ustring DefaultText(K kind) {
  switch (kind) {
    case K::kWindow:
      return kDefaultWindowTitle;
    case K::kButton:
      return u"ボタン";
    case K::kLabel:
      return u"ラベル";
    case K::kCheck:
      return u"チェック";
    case K::kOption:
      return u"オプション";
    case K::kFrame:
      return u"フレーム";
    default:
      return {};
  }
}

}  // namespace

PropertyType TypeOf(WidgetProperty property) {
  return RowOf(property).type;
}

// Tests the kind's bit in the row's mask. For example, kPasswordChar holds only the kText bit, so
// every other kind answers false.
bool KindHasProperty(WidgetKind kind, WidgetProperty property) {
  return (RowOf(property).kinds & KindBit(kind)) != 0;
}

bool IsReadOnly(WidgetProperty property) {
  return RowOf(property).readOnly;
}

// Only the classic list kinds: list, drop-down list, combo box, folder list and drive list. The
// extended kinds with item rows are answered by KindHasItemRows instead.
bool KindHasItems(WidgetKind kind) {
  return (kLists & KindBit(kind)) != 0;
}

bool IsExtendedKind(WidgetKind kind) {
  return (kExtended & KindBit(kind)) != 0;
}

bool KindHasItemRows(WidgetKind kind) {
  return (kItemRows & KindBit(kind)) != 0;
}

// Uses the same set as the TabStop row, so a control takes focus when pressed exactly when it can
// be tabbed to.
bool TakesFocusOnPress(WidgetKind kind) {
  return (kFocusable & KindBit(kind)) != 0;
}

// The three kinds that can hold other controls.
bool IsContainer(WidgetKind kind) {
  return kind == K::kWindow || kind == K::kFrame || kind == K::kPicture;
}

// Text properties accept only text and keep it as given. Every other property rejects text, turns
// an int, double or bool into one double, and rejects infinities and NaN before converting it to
// the row's type.
PropertyResult NormaliseValue(WidgetProperty property, const PropertyValue& value,
                              PropertyValue& normalised) {
  const Row& row = RowOf(property);
  if (row.type == PropertyType::kText) {
    if (!std::holds_alternative<ustring>(value)) return PropertyResult::kBadValue;
    normalised = value;
    return PropertyResult::kOk;
  }
  // A text sent to a number or flag property is rejected, not parsed.
  if (std::holds_alternative<ustring>(value)) return PropertyResult::kBadValue;
  double number = 0;
  if (auto* i = std::get_if<int>(&value)) number = *i;
  if (auto* d = std::get_if<double>(&value)) number = *d;
  if (auto* b = std::get_if<bool>(&value)) number = *b ? 1 : 0;
  if (!std::isfinite(number)) return PropertyResult::kBadValue;
  switch (row.type) {
    case PropertyType::kBool:
      // Any nonzero number becomes true, so 0.3 and -1 both give true.
      normalised = number != 0;
      return PropertyResult::kOk;
    case PropertyType::kDouble:
      // FontSize is the only double property with a check: it must be above zero. So 0 or -2 is
      // refused.
      if (number <= 0 && property == P::kFontSize) return PropertyResult::kBadValue;
      normalised = number;
      return PropertyResult::kOk;
    default:
      break;
  }
  // Rounds half up: 2.5 gives 3 and -2.5 gives -2. The range check then decides. For example,
  // Transparency (0 to 100) accepts 100.4 as 100 but refuses 100.5, which rounds to 101. The check
  // also keeps `rounded` within int before the cast.
  const double rounded = std::floor(number + 0.5);
  if (rounded < row.minimum || rounded > row.maximum) return PropertyResult::kBadValue;
  normalised = static_cast<int>(rounded);
  return PropertyResult::kOk;
}

// Builds the event sequence for one key stroke. Held modifiers go down in the order Control, Alt,
// Shift, and a modifier that is itself `keyCode` is skipped. Then come key down, an optional key
// press, and key up. The modifiers are released in the reverse order.
std::vector<KeyStep> KeySteps(int keyCode, char32_t character, bool shift, bool control, bool alt) {
  struct Modifier {
    bool held;
    int code;
  };
  const Modifier modifiers[] = {{control, kKeyControl}, {alt, kKeyAlt}, {shift, kKeyShift}};
  std::vector<KeyStep> steps;
  bool down[3] = {false, false, false};  // control, alt, shift as held so far
  auto step = [&](WidgetEventKind kind, int code, char32_t c) {
    // Each step reports the modifiers held at that moment. KeyStep takes them as shift, control,
    // alt, while `down` keeps them as control, alt, shift.
    steps.push_back({kind, code, c, down[2], down[0], down[1]});
  };
  // Worked example, Control+Shift+A with character 'a': Control down (control), Shift down
  // (control, shift), A down (control, shift), no press because Control is held, A up, then Shift
  // up and Control up.
  for (int i = 0; i < 3; ++i) {
    if (!modifiers[i].held || modifiers[i].code == keyCode) continue;
    down[i] = true;
    step(WidgetEventKind::kKeyDown, modifiers[i].code, 0);
  }
  step(WidgetEventKind::kKeyDown, keyCode, 0);
  // Only a key that types something without Control or Alt gives a character.
  if (character >= 0x20 && !control && !alt) step(WidgetEventKind::kKeyPress, keyCode, character);
  step(WidgetEventKind::kKeyUp, keyCode, 0);
  // A flag is cleared before its key-up step, so a released modifier no longer counts as held in
  // its own event. In the example, Shift up reports only control, and Control up reports none.
  for (int i = 2; i >= 0; --i) {
    if (!down[i]) continue;
    down[i] = false;
    step(WidgetEventKind::kKeyUp, modifiers[i].code, 0);
  }
  return steps;
}

// Converts points to pixels at 96 per inch, so 9 points become 12 pixels. A unit from U+1100 up
// counts one full pixel width, except half-width katakana U+FF61 to U+FF9F, and all other units
// count half. Height is 1.25 line heights per line. For example, "あA", then a line break, then "B"
// at 9 points gives widths 18 and 6, so the size is 18 by ceil(12 × 1.25 × 2) = 30.
CaptionSize EstimatedCaptionSize(ustring_view text, double points) {
  const double pixels = points * 96 / 72;
  double widest = 0, width = 0;
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // CR LF counts as one line break, so Windows line ends do not double the height.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      ++lines;
      width = 0;
      continue;
    }
    if (c == u'&') continue;  // an access key's mark takes no room
    const bool wide = c >= 0x1100 && !(c >= 0xFF61 && c <= 0xFF9F);
    width += wide ? pixels : pixels / 2;
    widest = std::max(widest, width);
  }
  return {static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(pixels * 1.25 * lines))};
}

// Explicit cases come first; anything not listed gets the zero value of its type. No kind is
// checked against the property, so a kind that lacks LargeChange still gets 10.
PropertyValue DefaultValue(WidgetKind kind, WidgetProperty property) {
  const Size size = DefaultSize(kind);
  switch (property) {
    case P::kText:
      return DefaultText(kind);
    case P::kWidth:
    case P::kClientWidth:
      return size.width;
    case P::kHeight:
    case P::kClientHeight:
      return size.height;
    case P::kVisible:
      // Windows start hidden, while controls start visible.
      return kind != K::kWindow;
    case P::kEnabled:
    case P::kTabStop:
    case P::kMinimizeBox:
    case P::kMaximizeBox:
    case P::kSystemMenu:
    case P::kShowInTaskbar:
      return true;
    case P::kForeColor:
      // Windows, text boxes, the list kinds, and list, tree and grid views use the window text
      // colour; every other control uses the button text colour.
      return kind == K::kWindow || kind == K::kText || kind == K::kMultiLineText ||
                     KindHasItems(kind) || (kDataViews & KindBit(kind))
                 ? kColorWindowText
                 : kColorButtonText;
    case P::kBackColor:
      // Windows and picture boxes start plain 0xFFFFFF rather than a system colour.
      if (kind == K::kWindow || kind == K::kPicture) return 0xFFFFFF;
      return kind == K::kText || kind == K::kMultiLineText || KindHasItems(kind) ||
                     (kDataViews & KindBit(kind))
                 ? kColorWindow
                 : kColorButtonFace;
    case P::kFontName:
      return ustring(kDefaultFontName);
    case P::kFontSize:
      return kDefaultFontSize;
    case P::kSelectedIndex:
      // -1 means nothing selected, the minimum the kSelectedIndex row allows.
      return -1;
    case P::kMaximum:
      // Minimum falls through to 0, so scroll bars and progress bars run 0 to 100 and sliders 0 to
      // 10.
      return kind == K::kHScrollBar || kind == K::kVScrollBar || kind == K::kProgressBar ? 100
             : kind == K::kSlider                                                        ? 10
                                                                                         : 0;
    case P::kLargeChange:
      return kind == K::kSlider ? 5 : 10;
    case P::kTickFrequency:
      return kind == K::kSlider ? 1 : 0;
    case P::kView:
      return 3;
    case P::kSelectionRows:
    case P::kSelectionColumns:
      return 1;
    // Tool bars stand at the top of their window and status bars at its bottom.
    case P::kDock:
      return kind == K::kToolBar ? 1 : kind == K::kStatusBar ? 2 : 0;
    case P::kSmallChange:
      return 1;
    case P::kScrollBars:
      // 3 is the top of the 0 to 3 range of the kScrollBars row.
      return kind == K::kMultiLineText ? 3 : 0;
    case P::kAcceptsFiles:
      return kind == K::kWindow || kind == K::kText || kind == K::kMultiLineText ||
             kind == K::kPicture || kind == K::kImage || kind == K::kList;
    case P::kTransparentBack:
    case P::kAccessKey:
      return kind == K::kLabel;
    // A label fits its caption and a picture box its picture, unless the script says otherwise.
    case P::kAutoSize:
      return kind == K::kLabel || kind == K::kPicture;
    case P::kMaskColor:
      return 0xFFFFFF;
    case P::kBorderStyle:
      return kind == K::kText ? 1 : 0;
    case P::kLineWidth:
      return 1;
    case P::kLineColor:
      return kColorWindowText;
    case P::kFillColor:
      return 0xFFFFFF;
    case P::kFillStyle:
      return 1;
    case P::kDrive:
      return ustring(u"/");
    case P::kWindowStyle:
      return 0;
    default:
      break;
  }
  // The fallback: empty text, false, 0.0 or 0. For example, SelStart starts at 0 and PasswordChar
  // starts empty.
  switch (TypeOf(property)) {
    case PropertyType::kText:
      return ustring();
    case PropertyType::kBool:
      return false;
    case PropertyType::kDouble:
      return 0.0;
    case PropertyType::kInt:
      return 0;
  }
  return 0;
}

}  // namespace wagora::platform
