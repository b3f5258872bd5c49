// The function table and the call of a built-in function from an expression.
#pragma once

#include "engine/cmd_data.h"

namespace wagora {

// Registers every function whose family is built, in the vocabulary's order.
void BuildFunctionTable(CommandTableType& table);

// The handler serving a vocabulary key, or nullptr while its family is not built.
FunctionHandler FindFunctionHandler(ustring_view key);

// Calls the function `name` with its argument text; `notFound` is set when there is no such
// function (nor one of the answer words).
ustring CallFunction(ustring_view name, ustring_view arguments, bool& notFound);

}  // namespace wagora
