// The handler tables of the string commands.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kStringCommandTable;

}  // namespace wagora
