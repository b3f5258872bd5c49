// The property words of windows and controls as rows that each family of kinds registers: a row
// maps a word to platform properties with a conversion of their values, or to functions for the
// words that need more than a conversion. Reading and writing find a word's row by the object's
// kind, so a family adds its words without touching the dispatch.
#pragma once

#include <array>
#include <span>

#include "base/text.h"
#include "gui/registry.h"
#include "platform/widgets.h"

namespace wagora::gui {

// How a row's platform values read and write as text.
enum class ValueForm {
  kNumber,  // a text that is no number writes 0
  kBool,    // reads "1" or "0"; any number but 0 writes true
  kText,
  kColour,  // written by the colour rule, read as &hRRGGBB (a system colour as &h8000000N)
  kWords,   // an int read as the row's word of that number; written as a word or a number
  kList,    // several properties, written and read as x,y,...
};

// A value as a property statement wrote it.
struct WrittenValue {
  ustring raw;    // the text as written
  ustring value;  // raw itself when it is a list (a comma outside brackets), else raw evaluated
  double number = 0;
  bool isList = false;
};
WrittenValue MakeWrittenValue(const ustring& raw);
// The parts of a list value: each part of a written list evaluated, or a text split at commas.
std::vector<ustring> ListParts(const WrittenValue& value);

using PropertyReadFn = void (*)(const ObjectRef& object, ustring& value);
using PropertyWriteFn = void (*)(const ObjectRef& object, const WrittenValue& value);

// Row flags.
inline constexpr unsigned kOverflowMessage = 1;  // a number out of the property's range reports

struct PropertyRow {
  std::u16string_view word;
  uint32_t kinds = 0;  // the widget kinds (KindSet) that have the word
  ValueForm form = ValueForm::kNumber;
  std::array<platform::WidgetProperty, 4> properties = {};
  int count = 0;                                    // how many of `properties` the row uses
  std::span<const std::u16string_view> words = {};  // kWords: the word of each number
  PropertyReadFn read = nullptr;                    // replaces reading the properties
  PropertyWriteFn write = nullptr;                  // replaces writing them
  unsigned flags = 0;
};

// Rows are searched in registration order: the first row of the word that the kind has wins. A
// kind has a row when the row lists it and the platform gives the kind every property of the row.
void RegisterPropertyRows(std::span<const PropertyRow> rows);
const PropertyRow* FindPropertyRow(ustring_view word, platform::WidgetKind kind);
// Kinds whose unknown words read as empty and are ignored when written, with no message.
void RegisterQuietKinds(uint32_t kinds);
bool IsQuietKind(platform::WidgetKind kind);

// Words that a family reads and writes itself, for kinds whose words name items (2番目の内容):
// asked when no row has the word. Each answers false when the word is none of its own, so that
// the word is reported as unknown; it reports its own failures.
using WordReadFn = bool (*)(const ObjectRef& object, ustring_view word, ustring& value);
using WordWriteFn = bool (*)(const ObjectRef& object, ustring_view word, const ustring& raw);
void RegisterWordHandler(uint32_t kinds, WordReadFn read, WordWriteFn write);
bool ReadByWordHandler(const ObjectRef& object, platform::WidgetKind kind, ustring_view word,
                       ustring& value);
bool WriteByWordHandler(const ObjectRef& object, platform::WidgetKind kind, ustring_view word,
                        const ustring& raw);

// Reading and writing through a row (its functions, or its properties by its form).
void ReadRow(const PropertyRow& row, const ObjectRef& object, ustring& value);
void WriteRow(const PropertyRow& row, const ObjectRef& object, const WrittenValue& value);

}  // namespace wagora::gui
