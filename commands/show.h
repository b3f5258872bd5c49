// The handler table of 表示 and its relatives.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kShowCommandTable;

}  // namespace wagora
