// The handler table of the transfer commands ダウンロード and アップロード.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

extern const std::span<const HandlerRow> kHttpCommandTable;
// HTTPでダウンロード and the other transfer functions.
extern const std::span<const FunctionRow> kHttpFunctionTable;

}  // namespace wagora
