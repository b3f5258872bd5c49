// User procedures: calls by name from statements, expressions and events.
#pragma once

#include <memory>
#include <vector>

#include "engine/cmd_data.h"
#include "prepare/records.h"
#include "values/local_ref.h"
#include "values/variable_site.h"

namespace wagora {

enum class CallForm { kCommand, kFunction };

// Procedure bodies may nest this deep; a deeper call is refused with a message instead of
// exhausting the process stack.
inline constexpr int kMaxCallDepth = 2000;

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

// Runs the procedure `name`; false when there is none (nothing happens then). A caller that
// calls with the same argument text again may pass `keptArguments` to keep the cut texts, and a
// caller that calls the same name again `site` to keep what the name found.
bool CallProcedure(ustring_view name, ustring_view arguments, CallForm form,
                   StatementRecord* record, ArgumentList* keptArguments = nullptr,
                   ProcedureSite* site = nullptr);

// Runs a procedure without arguments for an event; false when there is none.
bool RunProcedureByName(ustring_view name);

// Runs a procedure body from its first statement to its 終わり.
void RunBody(const xxCmdData& procedure);
// The same for a body known by its unit and first statement.
void RunBody(int32_t unit, int32_t body);

}  // namespace wagora
