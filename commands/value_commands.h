// The handler table of the value commands.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kValueCommandTable;

// Assigns the value of `valueText` to `target` (an append is done in place).
// `kept`, when given, holds the plan of `valueText` from one run of the statement to the next,
// `targetSite` what the target's name found and `targetIndex` the target's index, cut.
void AssignValue(ustring_view target, const ustring& valueText,
                 std::shared_ptr<const EvaluationPlan>* kept = nullptr,
                 VariableSite* targetSite = nullptr,
                 LocalRef<const ArgumentPieces>* targetIndex = nullptr);

}  // namespace wagora
