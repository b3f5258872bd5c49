// Evaluation of argument texts to value texts.
#pragma once

#include <memory>
#include <optional>

#include "base/name_table.h"
#include "base/text.h"
#include "values/arguments.h"
#include "values/cmd_data.h"
#include "values/local_ref.h"
#include "values/number.h"
#include "values/variable_site.h"

namespace wagora {

// Named constants in scope while a text is evaluated: name -> value.
using NameTableConstants = NameTable<ustring>;

// The value of an argument text. The caller's text is left trimmed of surrounding blanks (a
// parenthesised number loses its parentheses); a caller compares it with the value to learn
// whether the text named anything.
ustring Evaluate(ustring& text);
inline ustring EvaluateCopy(ustring_view text) {
  ustring copy(text);
  return Evaluate(copy);
}
inline double EvaluateToNumber(ustring_view text) {
  return ToNumber(EvaluateCopy(text));
}

// How a text evaluates depends on the text alone: a caller that evaluates the same text again
// and again may keep its plan and skip finding it by the text each time.
// A plan is shared, and held by whoever uses it: what it runs may drop it from where it is kept.
struct EvaluationPlan;
using EvaluationPlanRef = LocalRef<const EvaluationPlan>;
EvaluationPlanRef PlanEvaluation(const ustring& text);
// The same value as EvaluateCopy(text), `text` being the text planned.
ustring EvaluatePlanned(const EvaluationPlan& plan, ustring_view text);
// The number that value reads as into `out`, false when it reads as none; a procedure's result is
// not turned into its text and back on the way.
bool EvaluatePlannedNumber(const EvaluationPlan& plan, ustring_view text, double& out);
class Variable;
// Stores that value into a variable, as Set(EvaluatePlanned(plan, text)) would; a calculated
// integer or a procedure's numeric result is stored as its number.
void EvaluatePlannedInto(Variable& variable, const EvaluationPlan& plan, ustring_view text);

// Evaluates with the words of a resource table as named constants.
ustring EvaluateWithConstants(int tableNumber, ustring_view text);
// Drops the named constants that are in scope (the colour reader evaluates without them).
void ClearContextConstants();

// What evaluation calls by name in the layers above, installed by them: functions by the
// function table's convention, and procedures called as values (their result left in それ).
// `site` and `kept` keep what the same call found and cut the time before.
using FunctionCaller = ustring (*)(ustring_view name, ustring_view arguments, bool& notFound,
                                   FunctionSite* site);
using ProcedureCaller = bool (*)(ustring_view name, ustring_view arguments, ArgumentList* kept,
                                 ProcedureSite* site);
void SetFunctionCaller(FunctionCaller caller);
void SetProcedureCaller(ProcedureCaller caller);

// Object properties reach Evaluate through this hook once window objects exist: it answers
// false when `name` is no object, so that evaluation goes on with procedures. A property's path
// always holds "の" (この幅 too): names without it are not asked.
using PropertyReader = bool (*)(ustring_view name, ustring_view args, ustring& value);
void SetPropertyReader(PropertyReader reader);

// Runs an assignment `target` := `valueText` to a plain variable when the value is arithmetic
// (the number is stored with its text) or the target itself followed by "＆" and more (the
// pieces are appended in place instead of copying the whole text each time). False (nothing
// done) for any other assignment.
bool TryQuickAssignment(ustring_view target, const EvaluationPlan& value,
                        VariableSite* targetSite = nullptr);

// The number a planned text reads as without running anything, when that is an integer of at
// most 15 digits: a number written as such, or a variable holding one, into `out`. False
// otherwise.
bool PlannedInteger(const EvaluationPlan& plan, double& out);
// Evaluates a planned text once, as EvaluatePlanned does: true with the integer in `number` when
// the value is a name that names nothing and reads as an integer (２ written in full-width
// digits), false with the value in `text` otherwise.
bool EvaluatePlannedInteger(const EvaluationPlan& plan, double& number, ustring& text);

// Stores the value of `text` into a variable, as Set(EvaluateCopy(text)) would; a calculated
// integer is stored as its number.
void EvaluateInto(Variable& variable, const ustring& text);

// Assigns the value of `valueText` to `target` (an append is done in place).
// `kept`, when given, holds the plan of `valueText` from one run of the statement to the next,
// `targetSite` what the target's name found and `targetIndex` the target's index, cut.
void AssignValue(ustring_view target, const ustring& valueText, EvaluationPlanRef* kept = nullptr,
                 VariableSite* targetSite = nullptr,
                 LocalRef<const ArgumentPieces>* targetIndex = nullptr);

}  // namespace wagora
