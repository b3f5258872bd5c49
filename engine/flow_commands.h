// The handler table of the flow commands.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kFlowCommandTable;

}  // namespace wagora
