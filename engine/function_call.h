// The call of a built-in function from an expression.
#pragma once

#include <cstdint>

#include "values/cmd_data.h"
#include "values/local_ref.h"

namespace wagora {

// Calls the function `name` with its argument text; `notFound` is set when there is no such
// function (nor one of the answer words). A caller that calls with the same name and argument
// text again may pass `site` to keep what was found.
ustring CallFunction(ustring_view name, ustring_view arguments, bool& notFound,
                     FunctionSite* site = nullptr);

}  // namespace wagora
