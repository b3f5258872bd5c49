// The handler tables of the array commands.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kArrayCommandTable;

}  // namespace wagora
