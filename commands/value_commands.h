// The handler table of the value commands.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kValueCommandTable;

}  // namespace wagora
