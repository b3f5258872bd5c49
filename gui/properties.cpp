// One table of property words for every kind: each row names the platform properties it reads
// and writes, joined by commas when it has several (位置 is 横,縦). A kind has a word when the
// platform gives the kind every property of the row and the row does not keep the word to
// some kinds.
#include "gui/properties.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/api.h"
#include "gui/registry.h"
#include "platform/widget_rules.h"

namespace wagora::gui {

namespace {

using platform::PropertyResult;
using platform::PropertyType;
using platform::PropertyValue;
using platform::WidgetKind;
using platform::WidgetProperty;
using P = WidgetProperty;

constexpr uint32_t Bit(WidgetKind kind) {
  return 1u << static_cast<unsigned>(kind);
}
constexpr uint32_t kAnyKind = ~0u;
constexpr uint32_t kChecks = Bit(WidgetKind::kCheck) | Bit(WidgetKind::kOption);
constexpr uint32_t kScrollBars = Bit(WidgetKind::kHScrollBar) | Bit(WidgetKind::kVScrollBar);

struct PropertyRow {
  std::u16string_view word;
  std::array<WidgetProperty, 4> properties;
  int count;
  uint32_t kinds = kAnyKind;
};

constexpr PropertyRow Row(std::u16string_view word, WidgetProperty property,
                          uint32_t kinds = kAnyKind) {
  return {word, {property}, 1, kinds};
}

constexpr std::array kRows = {
    Row(u"名前", P::kText),
    Row(u"内容", P::kText),
    Row(u"横", P::kX),
    Row(u"縦", P::kY),
    Row(u"幅", P::kWidth),
    Row(u"高さ", P::kHeight),
    PropertyRow{u"位置", {P::kX, P::kY}, 2},
    PropertyRow{u"大きさ", {P::kWidth, P::kHeight}, 2},
    PropertyRow{u"位置と大きさ", {P::kX, P::kY, P::kWidth, P::kHeight}, 4},
    Row(u"中の幅", P::kClientWidth, Bit(WidgetKind::kWindow)),
    Row(u"中の高さ", P::kClientHeight, Bit(WidgetKind::kWindow)),
    Row(u"表示", P::kVisible),
    Row(u"有効", P::kEnabled),
    Row(u"ヒント", P::kToolTip),
    Row(u"フォント名", P::kFontName),
    Row(u"フォントサイズ", P::kFontSize),
    Row(u"太字", P::kFontBold),
    Row(u"斜体", P::kFontItalic),
    Row(u"下線", P::kFontUnderline),
    Row(u"タブインデックス", P::kTabIndex),
    Row(u"チェック", P::kValue, kChecks),
    Row(u"数字", P::kValue, kScrollBars),
    Row(u"最大値", P::kMaximum, kScrollBars),
    Row(u"最高値", P::kMaximum, kScrollBars),
    Row(u"最小値", P::kMinimum, kScrollBars),
    Row(u"最低値", P::kMinimum, kScrollBars),
    Row(u"隠し文字", P::kPasswordChar),
    Row(u"選択", P::kSelText),
    Row(u"選択スタート", P::kSelStart),
    Row(u"選択長さ", P::kSelLength),
    Row(u"制限文字数", P::kMaxLength),
    Row(u"入力ロック", P::kReadOnly),
    Row(u"番号", P::kSelectedIndex),
    Row(u"数", P::kItemCount),
    Row(u"個数", P::kItemCount),
    Row(u"エンター", P::kDefaultButton),
    Row(u"キャンセル", P::kCancelButton),
    Row(u"最前面", P::kAlwaysOnTop),
    Row(u"透明度", P::kTransparency),
};

const PropertyRow* FindRow(ustring_view word, WidgetKind kind) {
  for (const PropertyRow& row : kRows) {
    if (row.word != word) continue;
    if (!(row.kinds & Bit(kind))) return nullptr;
    for (int k = 0; k < row.count; ++k) {
      if (!platform::KindHasProperty(kind, row.properties[k])) return nullptr;
    }
    return &row;
  }
  return nullptr;
}

ustring ValueText(const PropertyValue& value) {
  if (const int* number = std::get_if<int>(&value)) return NumberToText(*number);
  if (const double* number = std::get_if<double>(&value)) return NumberToText(*number);
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? u"1" : u"0";
  return std::get<ustring>(value);
}

// A written value in the property's type: a text that is no number counts as 0, and any number
// but 0 is true.
PropertyValue TypedValue(WidgetProperty property, const ustring& text) {
  switch (platform::TypeOf(property)) {
    case PropertyType::kText:
      return text;
    case PropertyType::kBool:
      return ToNumber(text) != 0;
    case PropertyType::kDouble:
      return ToNumber(text);
    case PropertyType::kInt:
      break;
  }
  const double number = ToNumber(text);
  return std::isfinite(number)
             ? static_cast<int>(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0))
             : 0;
}

std::optional<WidgetKind> KindOf(const ObjectRef& object) {
  return Ui().Widgets().KindOf(object.Widget());
}

// Splits a written list at its commas outside brackets, each piece evaluated.
std::vector<ustring> ListValues(const ustring& raw) {
  std::vector<ustring> values;
  size_t start = 0;
  while (true) {
    const size_t hit = FindNextOutside(raw, u",", start);
    const size_t end = hit == 0 ? raw.size() : hit - 1;
    values.push_back(EvaluateCopy(ustring_view(raw).substr(start, end - start)));
    if (hit == 0) break;
    start = end + 1;
  }
  return values;
}

void ReportUnknownWord(const PropertyPath& path, bool writing) {
  if (writing) {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError,
                       u"「" + path.objectName + u"」に「" + path.property + u"」");
  } else {
    ShowCatalogueError(ErrorId::UnknownSettingItem, kIconError, path.property);
  }
}

}  // namespace

bool ReadProperty(ustring_view text, ustring_view args, ustring& value) {
  // Names without の are never properties: they leave at once, before any lookup.
  if (!args.empty() || text.find(u'の') == ustring_view::npos || !MayNameObject(text)) return false;
  const std::optional<PropertyPath> path = SplitObjectPath(text, true);
  if (!path || !path->object) return false;
  if (path->object.plain) {
    // Objects without a widget read their properties by word.
    value.clear();
    if (path->object.plain->Read(path->property, value) == PlainAccess::kUnknownWord)
      ReportUnknownWord(*path, false);
    return true;
  }
  const std::optional<WidgetKind> kind = KindOf(path->object);
  const PropertyRow* row = kind ? FindRow(path->property, *kind) : nullptr;
  if (!row) {
    // ウィンドウ2のボタン1 alone names a control (or one that is not there), as a condition's
    // object may: it is no property.
    if (path->object.control == platform::kNoWidget &&
        (KindOfName(path->property) ||
         path->object.window->objects.contains(NameKey(path->property))))
      return false;
    ReportUnknownWord(*path, false);
    value.clear();
    return true;
  }
  value.clear();
  for (int k = 0; k < row->count; ++k) {
    PropertyValue read;
    if (Ui().Widgets().Get(path->object.Widget(), row->properties[k], read) != PropertyResult::kOk)
      break;
    if (k > 0) value += u',';
    value += ValueText(read);
  }
  return true;
}

bool WriteProperty(ustring_view pathText, const ustring& rawValue) {
  if (!MayNameObject(pathText)) return false;
  const std::optional<PropertyPath> path = SplitObjectPath(pathText, true);
  if (!path) return false;
  if (!path->object) {
    // Only a name that looks like an object's is reported; any other is a variable's name.
    const ustring& name = path->objectName;
    if (LooksLikeObjectName(name)) {
      ShowCatalogueError(ErrorId::ObjectNotFound, kIconError, name);
      return true;
    }
    return false;
  }
  if (path->object.plain) {
    if (path->object.plain->Write(path->property, EvaluateCopy(rawValue)) ==
        PlainAccess::kUnknownWord)
      ReportUnknownWord(*path, true);
    return true;
  }
  const std::optional<WidgetKind> kind = KindOf(path->object);
  const PropertyRow* row = kind ? FindRow(path->property, *kind) : nullptr;
  if (!row) {
    ReportUnknownWord(*path, true);
    return true;
  }
  std::vector<ustring> values;
  if (row->count == 1) {
    values.push_back(EvaluateCopy(rawValue));
  } else {
    values = ListValues(rawValue);
  }
  for (int k = 0; k < row->count && k < static_cast<int>(values.size()); ++k) {
    const PropertyResult result = Ui().Widgets().Set(path->object.Widget(), row->properties[k],
                                                     TypedValue(row->properties[k], values[k]));
    if (result == PropertyResult::kNotForKind) {
      ReportUnknownWord(*path, true);
      return true;
    }
    if (result == PropertyResult::kBadValue) {
      ShowCatalogueError(ErrorId::NumberTooLarge, kIconError, values[k]);
      return true;
    }
  }
  return true;
}

}  // namespace wagora::gui
