// The registered property rows and the conversions between a row's platform values and text.
#include "gui/property_table.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/api.h"
#include "gui/colours.h"
#include "platform/widget_rules.h"

namespace wagora::gui {

namespace {

using platform::PropertyResult;
using platform::PropertyType;
using platform::PropertyValue;
using platform::WidgetKind;
using platform::WidgetProperty;

// Words are looked up as the path gives them, without a copy.
struct WordHash {
  using is_transparent = void;
  // Stored keys are hashed through this same view hash, so a key and an equal view always land in
  // the same bucket.
  size_t operator()(std::u16string_view word) const {
    return std::hash<std::u16string_view>()(word);
  }
};

// A family's own reader and writer of words; `kinds` is a mask of KindBit values, tested against
// the object's kind before either function is asked.
struct WordHandler {
  uint32_t kinds;
  WordReadFn read;
  WordWriteFn write;
};

// `rows` keeps, for each word, every row registered under it in registration order; `quietKinds`
// is a KindBit mask that only grows.
struct Table {
  std::unordered_map<ustring, std::vector<const PropertyRow*>, WordHash, std::equal_to<>> rows;
  uint32_t quietKinds = 0;
  std::vector<WordHandler> handlers;
};

// Built on its first call, so the table exists whenever the first registration or lookup arrives.
Table& TheTable() {
  static Table table;
  return table;
}

// Both tests must pass. For example, a two-property row listing the kind still fails if the
// platform lacks either property for it. Only the first `count` entries are checked.
bool RowFitsKind(const PropertyRow& row, WidgetKind kind) {
  if (!(row.kinds & platform::KindBit(kind))) return false;
  for (int k = 0; k < row.count; ++k) {
    if (!platform::KindHasProperty(kind, row.properties[k])) return false;
  }
  return true;
}

ustring ValueText(const PropertyValue& value) {
  if (const int* number = std::get_if<int>(&value)) return NumberToText(*number);
  if (const double* number = std::get_if<double>(&value)) return NumberToText(*number);
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? u"1" : u"0";
  return std::get<ustring>(value);
}

// A written text in the property's type: a text that is no number counts as 0.
PropertyValue TypedValue(WidgetProperty property, ustring_view text) {
  // Int properties are rounded and clamped. For example, "2.5" writes 3, "1e12" writes 2147483647,
  // and an infinite or NaN number writes 0.
  switch (platform::TypeOf(property)) {
    case PropertyType::kText:
      return ustring(text);
    case PropertyType::kBool:
      return ToNumber(text) != 0;
    case PropertyType::kDouble: {
      const double number = ToNumber(text);
      return std::isfinite(number) ? number : 0.0;
    }
    case PropertyType::kInt:
      break;
  }
  const double number = ToNumber(text);
  return std::isfinite(number)
             ? static_cast<int>(std::clamp(std::round(number), -2147483648.0, 2147483647.0))
             : 0;
}

// The colour and word forms apply only to int values. A word number out of range falls through to
// plain text: 5 on a row of three words reads "5".
ustring ReadOne(const PropertyRow& row, const PropertyValue& value) {
  if (row.form == ValueForm::kColour && std::holds_alternative<int>(value)) {
    return ColourText(std::get<int>(value));
  }
  if (row.form == ValueForm::kWords && std::holds_alternative<int>(value)) {
    const int number = std::get<int>(value);
    if (number >= 0 && number < static_cast<int>(row.words.size())) {
      return ustring(row.words[number]);
    }
  }
  return ValueText(value);
}

// A word must match exactly after blanks are trimmed. Any other text goes on to the type rule, so
// "2" on a word row writes index 2.
PropertyValue WrittenOne(const PropertyRow& row, WidgetProperty property, ustring_view text) {
  if (row.form == ValueForm::kColour) return ColourFromText(text);
  if (row.form == ValueForm::kWords) {
    const ustring word = TrimAllBlanks(text);
    for (size_t i = 0; i < row.words.size(); ++i) {
      if (row.words[i] == word) return static_cast<int>(i);
    }
  }
  return TypedValue(property, text);
}

}  // namespace

// FindNextOutside answers 0 when no comma lies outside brackets. A list keeps its raw text, and
// each part is evaluated later by ListParts.
WrittenValue MakeWrittenValue(const ustring& raw) {
  WrittenValue written;
  written.raw = raw;
  written.isList = FindNextOutside(raw, u",") != 0;
  written.value = written.isList ? raw : EvaluateCopy(raw);
  written.number = ToNumber(written.value);
  if (!std::isfinite(written.number)) written.number = 0;
  return written;
}

// `hit` is one past the comma and 0 when there is none. For example, the evaluated text "10, 20"
// splits at index 2: the parts are "10", then " 20" trimmed to "20". An empty text gives one empty
// part.
std::vector<ustring> ListParts(const WrittenValue& value) {
  std::vector<ustring> parts;
  const ustring& text = value.value;
  size_t start = 0;
  while (true) {
    const size_t hit = value.isList ? FindNextOutside(text, u",", start) : [&] {
      const size_t at = text.find(u',', start);
      return at == ustring::npos ? size_t{0} : at + 1;
    }();
    const size_t end = hit == 0 ? text.size() : hit - 1;
    const ustring_view part = ustring_view(text).substr(start, end - start);
    parts.push_back(value.isList ? EvaluateCopy(part) : TrimAllBlanks(part));
    if (hit == 0) break;
    start = end + 1;
  }
  return parts;
}

// Only pointers are kept, so the registered rows must outlive the table. Appending keeps
// registration order for FindPropertyRow.
void RegisterPropertyRows(std::span<const PropertyRow> rows) {
  for (const PropertyRow& row : rows) TheTable().rows[ustring(row.word)].push_back(&row);
}

// The word must match exactly. The first row under it that fits the kind wins, even when a later
// row also fits.
const PropertyRow* FindPropertyRow(ustring_view word, WidgetKind kind) {
  const Table& table = TheTable();
  const auto found = table.rows.find(word);
  if (found == table.rows.end()) return nullptr;
  for (const PropertyRow* row : found->second) {
    if (RowFitsKind(*row, kind)) return row;
  }
  return nullptr;
}

void RegisterWordHandler(uint32_t kinds, WordReadFn read, WordWriteFn write) {
  TheTable().handlers.push_back({kinds, read, write});
}

// Handlers are asked in registration order; the first that covers the kind and claims the word
// ends the search.
bool ReadByWordHandler(const ObjectRef& object, WidgetKind kind, ustring_view word,
                       ustring& value) {
  for (const WordHandler& handler : TheTable().handlers) {
    if ((handler.kinds & platform::KindBit(kind)) && handler.read(object, word, value)) return true;
  }
  return false;
}

bool WriteByWordHandler(const ObjectRef& object, WidgetKind kind, ustring_view word,
                        const ustring& raw) {
  for (const WordHandler& handler : TheTable().handlers) {
    if ((handler.kinds & platform::KindBit(kind)) && handler.write(object, word, raw)) return true;
  }
  return false;
}

void RegisterQuietKinds(uint32_t kinds) {
  TheTable().quietKinds |= kinds;
}

bool IsQuietKind(WidgetKind kind) {
  return (TheTable().quietKinds & platform::KindBit(kind)) != 0;
}

// Properties are joined with commas, and reading stops at the first one the platform refuses. For
// example, an x,y row whose y fails reads "10".
void ReadRow(const PropertyRow& row, const ObjectRef& object, ustring& value) {
  value.clear();
  if (row.read) {
    row.read(object, value);
    return;
  }
  for (int k = 0; k < row.count; ++k) {
    PropertyValue read;
    if (Ui().Widgets().Get(object.Widget(), row.properties[k], read) != PropertyResult::kOk) break;
    if (k > 0) value += u',';
    value += ReadOne(row, read);
  }
}

// A non-list row writes its whole value to its first property only. In a list row, extra parts are
// ignored and missing parts leave later properties unchanged: "10,20,30" on a two-property row
// writes 10 and 20.
void WriteRow(const PropertyRow& row, const ObjectRef& object, const WrittenValue& value) {
  if (row.write) {
    row.write(object, value);
    return;
  }
  std::vector<ustring> parts;
  if (row.form == ValueForm::kList) {
    parts = ListParts(value);
  } else {
    parts.push_back(value.value);
  }
  for (int k = 0; k < row.count && k < static_cast<int>(parts.size()); ++k) {
    const PropertyResult result = Ui().Widgets().Set(object.Widget(), row.properties[k],
                                                     WrittenOne(row, row.properties[k], parts[k]));
    // A value the platform refuses is ignored, as the platform's other failures are; only rows
    // that say so report a number out of range.
    if (result == PropertyResult::kBadValue && (row.flags & kOverflowMessage)) {
      // Writing stops here, so the row's later properties keep their old values.
      ShowCatalogueError(ErrorId::NumberTooLarge, kIconError, parts[k]);
      return;
    }
  }
}

}  // namespace wagora::gui
