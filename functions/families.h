// The handler tables of the function families.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const FunctionRow> kBasicFunctionTable;
extern const std::span<const FunctionRow> kDictionaryFunctionTable;

}  // namespace wagora
