// The handler table of the transfer commands ダウンロード and アップロード.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kHttpCommandTable;

}  // namespace wagora
