// The handler table of the command 復元.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kRestoreCommandTable;

}  // namespace wagora
