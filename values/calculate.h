// Arithmetic on expression texts, with each expression tokenised once per run.
#pragma once

#include "base/text.h"
#include "values/local_ref.h"

namespace wagora {

// The value of an arithmetic text, rounded to 15 decimal places.
double Calculate(ustring_view text);

// An expression converted once, for callers that keep it beside their own plan instead of
// finding it again by its text.
struct CalculationProgram;
LocalRef<const CalculationProgram> PrepareCalculation(ustring_view text);
double Calculate(const CalculationProgram& program);

}  // namespace wagora
