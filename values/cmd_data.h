// The entry of every name-keyed table of the engine and the routine that registers rows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/name_table.h"
#include "values/arguments.h"
#include "values/local_ref.h"
#include "values/variable_site.h"

namespace wagora {

struct RunContext;
struct StatementRecord;
// A command or setting handler. It receives the live record and the engine's run context.
using CommandHandler = void (*)(StatementRecord& record, RunContext& context);

class CallArguments;
// A function handler writes its value into `result` from the arguments of one call.
using FunctionHandler = void (*)(ustring& result, CallArguments& args);

// A procedure's parameter list as read from its text, kept with the procedure's entry.
struct ParameterList;

struct xxCmdData {
  ustring Name;                        // the alias the entry was registered under
  int16_t Flags = 0;                   // number of arguments expected
  std::vector<ustring> Joshi;          // particle list
  CommandHandler FuncPnt = nullptr;    // commands and settings: the handler
  FunctionHandler Function = nullptr;  // functions: the handler
  int32_t Body = 0;                    // procedures: index of the first body statement
  ustring Value;                       // procedures: parameter text
  int16_t Num = 0;                     // procedures: unit holding the body
  mutable LocalRef<const ParameterList> Parameters;  // procedures: made at the first call
};

using CommandTableType = NameTable<xxCmdData>;

// What a call of a function by one name with one argument text found: the entry (valid while
// the table's version stays the same) and the arguments bound to its particles, cut into the
// pieces its handler reads.
struct FunctionSite {
  CommandTableType::Site entry;
  KeptArguments arguments;  // bound for `entry`
};

// Argument texts cut at their commas for a procedure that takes them by position, with the plan
// of each text made at its first evaluation.
struct EvaluationPlan;
struct PositionalArgumentTexts {
  std::vector<ustring> texts;
  mutable std::vector<LocalRef<const EvaluationPlan>> plans;
  mutable std::vector<VariableSite> sites;  // what each text finds as a variable name
};
using ArgumentList = LocalRef<const PositionalArgumentTexts>;

// What a name found in the procedure table.
using ProcedureSite = CommandTableType::Site;

// Splits a comma-joined list; the empty text gives an empty list.
std::vector<ustring> SplitList(ustring_view text);

// Adds one entry per alias of `names` (comma-separated). A non-empty particle list with flags 0
// stores the number of commas in it as the count.
void RegisterEntries(CommandTableType& table, CommandHandler handler, ustring_view names,
                     int16_t flags, ustring_view particles);
void RegisterEntries(CommandTableType& table, FunctionHandler handler, ustring_view names,
                     int16_t flags, ustring_view particles);

}  // namespace wagora

namespace wagora {

// One row of a vocabulary: the names of a registration and what they share.
struct VocabularyRow {
  std::u16string_view names;       // aliases joined by ","
  int16_t count;                   // stored argument count
  std::u16string_view particles;   // particles joined by ","
  std::u16string_view handlerKey;  // the family-table key of the handler
};

// One row of a family's handler table: the vocabulary key it serves and its handler.
struct HandlerRow {
  ustring_view key;
  CommandHandler handler;
};
struct FunctionRow {
  ustring_view key;
  FunctionHandler handler;
};

}  // namespace wagora
