// The handler table of the value commands.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kValueCommandTable;

// Assigns the value of `valueText` to `target` (an append is done in place).
// `kept`, when given, holds the plan of `valueText` from one run of the statement to the next,
// and `targetSite` what the target's name found.
void AssignValue(ustring_view target, const ustring& valueText,
                 LocalRef<const EvaluationPlan>* kept = nullptr,
                 VariableSite* targetSite = nullptr);

}  // namespace wagora
