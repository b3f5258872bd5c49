// The function table: every family that serves functions, registered in the vocabulary's order.
#include "host/function_families.h"

#include "commands/channel.h"
#include "commands/file_functions.h"
#include "commands/http.h"
#include "commands/settings_functions.h"
#include "functions/families.h"
#include "functions/vocabulary.h"
#include "gui/drawing_commands.h"
#include "gui/event_functions.h"

namespace wagora {

namespace {

// A vocabulary row that no family serves yet is not registered, so its name reads as "not a
// function" rather than as an empty value.
const std::span<const FunctionRow> kFunctionFamilies[] = {
    kBasicFunctionTable,      kDictionaryFunctionTable,   kStringFunctionTable,
    kArrayFunctionTable,      kNumberFunctionTable,       kDateFunctionTable,
    kSystemFunctionTable,     kChannelFunctionTable,      kSettingsFunctionTable,
    kEncodingFunctionTable,   kFileFunctionTable,         kHttpFunctionTable,
    gui::kEventFunctionTable, gui::kDrawingFunctionTable,
};

}  // namespace

std::span<const std::span<const FunctionRow>> FunctionFamilies() {
  return kFunctionFamilies;
}

FunctionHandler FindFunctionHandler(ustring_view key) {
  for (const auto& family : kFunctionFamilies) {
    for (const FunctionRow& row : family) {
      if (row.key == key) return row.handler;
    }
  }
  return nullptr;
}

void BuildFunctionTable(CommandTableType& table) {
  for (size_t i = 0; i < kFunctionVocabularySize; ++i) {
    const VocabularyRow& row = kFunctionVocabulary[i];
    if (const FunctionHandler handler = FindFunctionHandler(row.handlerKey)) {
      RegisterEntries(table, handler, row.names, row.count, row.particles);
    }
  }
}

}  // namespace wagora
