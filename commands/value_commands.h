// The handler table of the value commands.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kValueCommandTable;

}  // namespace wagora
