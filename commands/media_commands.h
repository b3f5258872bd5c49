// The handler table of the media commands: 再生, リピート再生, 再開, 停止.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kMediaCommandTable;

}  // namespace wagora
