// The handler table of the commands that bring in code from elsewhere.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kNestedScriptCommandTable;

}  // namespace wagora
