// Script variables: the global table, renewed at every run.
#pragma once

#include <optional>

#include "values/text.h"

namespace wagora {

// The value of a variable, or nothing when no variable of that name exists.
std::optional<ustring> ReadVariable(ustring_view name);
void StoreVariable(ustring_view name, ustring value);
// Empties the variables (start of a run).
void ResetVariables();

}  // namespace wagora
