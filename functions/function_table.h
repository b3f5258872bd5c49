// The function table and the call of a built-in function from an expression.
#pragma once

#include <cstdint>

#include "engine/call_arguments.h"
#include "engine/cmd_data.h"
#include "values/local_ref.h"

namespace wagora {

// Registers every function whose family is built, in the vocabulary's order.
void BuildFunctionTable(CommandTableType& table);

// The handler serving a vocabulary key, or nullptr while its family is not built.
FunctionHandler FindFunctionHandler(ustring_view key);

// What a call of a function by one name with one argument text found: the entry (valid while
// the table's version stays the same) and the arguments bound to its particles, cut into the
// pieces its handler reads.
struct FunctionSite {
  CommandTableType::Site entry;
  KeptArguments arguments;  // bound for `entry`
};

// Calls the function `name` with its argument text; `notFound` is set when there is no such
// function (nor one of the answer words). A caller that calls with the same name and argument
// text again may pass `site` to keep what was found.
ustring CallFunction(ustring_view name, ustring_view arguments, bool& notFound,
                     FunctionSite* site = nullptr);

}  // namespace wagora
