// Arithmetic on expression texts, with each expression tokenised once per run.
#pragma once

#include "values/text.h"

namespace wagora {

// The value of an arithmetic text, rounded to 15 decimal places.
double Calculate(ustring_view text);

// Empties the cache of converted expressions (start of a run).
void ClearCalculationCache();

}  // namespace wagora
