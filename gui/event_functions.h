// The function family of event values.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

extern const std::span<const FunctionRow> kEventFunctionTable;

}  // namespace wagora::gui
