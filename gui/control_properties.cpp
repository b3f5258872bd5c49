// The words of each intrinsic control kind.
#include <cmath>

#include "engine/api.h"
#include "gui/intrinsic_properties.h"

namespace wagora::gui {

namespace {

using platform::KindSet;
using platform::PropertyResult;
using platform::PropertyValue;
using K = platform::WidgetKind;
using P = platform::WidgetProperty;
using F = ValueForm;

// kComboBox appears in both kTexts and kLists, so a combo box takes text-box words as well as list
// words.
constexpr uint32_t kButtons = KindSet(K::kButton);
constexpr uint32_t kTexts = KindSet(K::kText, K::kMultiLineText, K::kComboBox);
constexpr uint32_t kPictures = KindSet(K::kPicture, K::kImage);
constexpr uint32_t kLists =
    KindSet(K::kList, K::kDropDownList, K::kComboBox, K::kFolderList, K::kDriveList);
// Folder and drive lists are left out here, so they lack ソート, 複数選択, 追加, 削除 and 選択一覧.
constexpr uint32_t kRowLists = KindSet(K::kList, K::kDropDownList, K::kComboBox);
constexpr uint32_t kScrollBars = KindSet(K::kHScrollBar, K::kVScrollBar);
constexpr uint32_t kChecks = KindSet(K::kCheck, K::kOption);
constexpr uint32_t kLabels = KindSet(K::kLabel);
constexpr uint32_t kShapes = KindSet(K::kShape, K::kLine);

// Every item operation goes through the widget service of the running UI.
platform::WidgetService& Widgets() {
  return Ui().Widgets();
}

// The items of a written list: split at line breaks when it has any, else at commas, each item
// without the quotes around it.
std::vector<ustring> Items(const WrittenValue& value) {
  // For example, "a,「b」, c" gives a, b and c. With commas an empty item is kept, so "a," gives "a"
  // and "", and empty text gives one empty item. With line breaks, "x\r\ny\n" gives x and y.
  std::vector<ustring> items;
  const ustring& text = value.value;
  const bool byLines = text.find(u'\n') != ustring::npos || text.find(u'\r') != ustring::npos;
  size_t start = 0;
  // The "<=" makes the text after the last separator, possibly empty, count as an item.
  while (start <= text.size()) {
    size_t end = byLines ? text.find_first_of(u"\r\n", start) : text.find(u',', start);
    if (end == ustring::npos) end = text.size();
    ustring item = TrimAllBlanks(ustring_view(text).substr(start, end - start));
    if (item.size() >= 2 && ((item.front() == u'「' && item.back() == u'」') ||
                             (item.front() == u'"' && item.back() == u'"'))) {
      item = item.substr(1, item.size() - 2);
    }
    // A CR LF is one line break.
    if (byLines && end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++end;
    // Only the empty piece after a final line break is dropped. Empty lines in the middle stay.
    if (!(byLines && end >= text.size() && item.empty())) items.push_back(std::move(item));
    start = end + 1;
  }
  return items;
}

int ItemCount(platform::WidgetId id) {
  PropertyValue count;
  // A failed read counts as no items.
  if (Widgets().Get(id, P::kItemCount, count) != PropertyResult::kOk) return 0;
  return std::get<int>(count);
}

void ReadItems(const ObjectRef& object, ustring& value) {
  // Items are joined with commas and no quotes, so WriteItems splits this text at the same commas.
  const int count = ItemCount(object.control);
  for (int i = 0; i < count; ++i) {
    ustring item;
    Widgets().ItemText(object.control, i, item);
    if (i > 0) value += u',';
    value += item;
  }
}

void WriteItems(const ObjectRef& object, const WrittenValue& value) {
  // The list is cleared and the items appended at the end (-1) in written order. The first item is
  // selected when any exist.
  Widgets().ClearItems(object.control);
  for (const ustring& item : Items(value)) Widgets().InsertItem(object.control, -1, item);
  if (ItemCount(object.control) > 0) Widgets().Set(object.control, P::kSelectedIndex, 0);
}

void AddItem(const ObjectRef& object, const WrittenValue& value) {
  // The whole value becomes one item, with no splitting and no quote removal.
  Widgets().InsertItem(object.control, -1, value.value);
}

void RemoveItem(const ObjectRef& object, const WrittenValue& value) {
  // The number is rounded first, so 1.6 removes row 2. Out-of-range rows are ignored.
  const int row = static_cast<int>(std::round(value.number));
  if (row >= 0 && row < ItemCount(object.control)) Widgets().RemoveItem(object.control, row);
}

// Selects each item whose text is listed; the others keep their selection.
void SelectItems(const ObjectRef& object, const WrittenValue& value) {
  // Every wanted text is compared with every item, so duplicate items are all selected. Texts
  // matching nothing are skipped.
  const int count = ItemCount(object.control);
  for (const ustring& wanted : Items(value)) {
    for (int i = 0; i < count; ++i) {
      ustring item;
      if (Widgets().ItemText(object.control, i, item) == PropertyResult::kOk && item == wanted) {
        Widgets().SelectItem(object.control, i, true);
      }
    }
  }
}

// A word's index is the IME mode number.
constexpr std::u16string_view kImeWords[] = {u"普通",         u"オン",     u"オフ",
                                             u"無効",         u"ひらがな", u"カタカナ",
                                             u"半角カタカナ", u"英数字",   u"半角英数字"};
constexpr std::u16string_view kAlignmentWords[] = {u"左", u"右", u"中央"};
// A word's index is the shape number. 丸めの長方形 fills both 4 and 5.
constexpr std::u16string_view kShapeWords[] = {u"長方形", u"正方形",       u"楕円",
                                               u"円",     u"丸めの長方形", u"丸めの長方形"};

// Like the common One, with extra flags such as kOverflowMessage for the scroll bar rows.
constexpr PropertyRow One(std::u16string_view word, uint32_t kinds, F form, P property,
                          unsigned flags = 0) {
  return {word, kinds, form, {property}, 1, {}, nullptr, nullptr, flags};
}
// A single property that reads and writes through a word list.
constexpr PropertyRow Words(std::u16string_view word, uint32_t kinds, P property,
                            std::span<const std::u16string_view> words) {
  return {word, kinds, F::kWords, {property}, 1, words};
}
// Leaves reading and writing to the given functions, with no property of its own.
constexpr PropertyRow Logic(std::u16string_view word, uint32_t kinds, PropertyReadFn read,
                            PropertyWriteFn write) {
  return {word, kinds, F::kText, {}, 0, {}, read, write};
}

// Some words have two spellings leading to one property: ＩＭＥ and IME, 数 and 個数, 最大値 and 最高値, 最小値
// and 最低値.
constexpr PropertyRow kRows[] = {
    // Push buttons.
    One(u"エンター", kButtons, F::kBool, P::kDefaultButton),
    One(u"キャンセル", kButtons, F::kBool, P::kCancelButton),
    // Text boxes.
    One(u"隠し文字", kTexts, F::kText, P::kPasswordChar),
    One(u"選択", kTexts, F::kText, P::kSelText),
    One(u"選択スタート", kTexts, F::kNumber, P::kSelStart),
    One(u"選択長さ", kTexts, F::kNumber, P::kSelLength),
    One(u"行数", kTexts, F::kNumber, P::kCaretLine),
    One(u"桁数", kTexts, F::kNumber, P::kCaretColumn),
    One(u"制限文字数", kTexts, F::kNumber, P::kMaxLength),
    One(u"入力ロック", kTexts, F::kBool, P::kReadOnly),
    Words(u"ＩＭＥの状態", kTexts, P::kImeMode, kImeWords),
    Words(u"IMEの状態", kTexts, P::kImeMode, kImeWords),
    One(u"折り返し", kTexts | kLabels, F::kBool, P::kWordWrap),
    // Picture boxes and images.
    One(u"自動調整", kPictures | kLabels, F::kBool, P::kAutoSize),
    One(u"枠", kPictures, F::kNumber, P::kBorderStyle),
    One(u"拡大縮小", kPictures, F::kBool, P::kStretch),
    // Lists.
    One(u"数", kLists, F::kNumber, P::kItemCount),
    One(u"個数", kLists, F::kNumber, P::kItemCount),
    One(u"番号", kLists, F::kNumber, P::kSelectedIndex),
    One(u"ソート", kRowLists, F::kBool, P::kSorted),
    One(u"複数選択", kRowLists, F::kBool, P::kMultiSelect),
    Logic(u"一覧", kLists, ReadItems, WriteItems),
    Logic(u"追加", kRowLists, nullptr, AddItem),
    Logic(u"削除", kRowLists, nullptr, RemoveItem),
    Logic(u"選択一覧", kRowLists, nullptr, SelectItems),
    One(u"フォルダ", kLists, F::kText, P::kFolder),
    One(u"ドライブ", kLists, F::kText, P::kDrive),
    // Scroll bars: numbers beyond what a scroll bar holds are reported.
    One(u"最大値", kScrollBars, F::kNumber, P::kMaximum, kOverflowMessage),
    One(u"最高値", kScrollBars, F::kNumber, P::kMaximum, kOverflowMessage),
    One(u"最小値", kScrollBars, F::kNumber, P::kMinimum, kOverflowMessage),
    One(u"最低値", kScrollBars, F::kNumber, P::kMinimum, kOverflowMessage),
    One(u"数字", kScrollBars, F::kNumber, P::kValue, kOverflowMessage),
    One(u"最大幅", kScrollBars, F::kNumber, P::kLargeChange, kOverflowMessage),
    One(u"最小幅", kScrollBars, F::kNumber, P::kSmallChange, kOverflowMessage),
    // Check boxes and option buttons.
    One(u"チェック", kChecks, F::kNumber, P::kValue),
    // Labels.
    One(u"透明化", kLabels, F::kBool, P::kTransparentBack),
    Words(u"表示位置", kLabels, P::kAlignment, kAlignmentWords),
    One(u"アクセスキー", kLabels, F::kBool, P::kAccessKey),
    // Shapes and lines.
    Words(u"形", kShapes, P::kShape, kShapeWords),
    One(u"線の太さ", kShapes, F::kNumber, P::kLineWidth),
    One(u"線の色", kShapes, F::kColour, P::kLineColor),
    One(u"線の種類", kShapes, F::kNumber, P::kLineStyle),
};

}  // namespace

// InstallIntrinsicProperties registers these between the window rows and the common rows.
std::span<const PropertyRow> ControlPropertyRows() {
  return kRows;
}

}  // namespace wagora::gui
