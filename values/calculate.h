// Arithmetic on expression texts, with each expression tokenised once per run.
#pragma once

#include <memory>

#include "base/text.h"

namespace wagora {

// The value of an arithmetic text, rounded to 15 decimal places.
double Calculate(ustring_view text);

// An expression converted once, for callers that keep it beside their own plan instead of
// finding it again by its text.
struct CalculationProgram;
std::shared_ptr<const CalculationProgram> PrepareCalculation(ustring_view text);
double Calculate(const CalculationProgram& program);

// Empties the cache of converted expressions (start of a run).
void ClearCalculationCache();

}  // namespace wagora
