// The handler tables of the string commands.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kStringCommandTable;

}  // namespace wagora
