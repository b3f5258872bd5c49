// The handler table of the archive commands 圧縮 and 解凍.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kArchiveCommandTable;

}  // namespace wagora
