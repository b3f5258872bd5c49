// Builds the function table from the vocabulary and the families' function tables.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

// Registers every function whose family is built, in the vocabulary's order.
void BuildFunctionTable(CommandTableType& table);

// The handler serving a vocabulary key, or nullptr while its family is not built.
FunctionHandler FindFunctionHandler(ustring_view key);

// The families' function tables in registration order; a key that two families serve is served
// by the first.
std::span<const std::span<const FunctionRow>> FunctionFamilies();

}  // namespace wagora
