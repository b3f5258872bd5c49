// The handler tables of the function families.
#pragma once

#include <span>

#include "engine/call_arguments.h"
#include "engine/cmd_data.h"

namespace wagora {

// Each table spans a family's constant rows, each pairing a function name with its handler; the
// tables are defined at the end of their family's source file, such as the three rows of
// basic.cpp.
extern const std::span<const FunctionRow> kBasicFunctionTable;
extern const std::span<const FunctionRow> kDictionaryFunctionTable;
extern const std::span<const FunctionRow> kStringFunctionTable;
extern const std::span<const FunctionRow> kArrayFunctionTable;
extern const std::span<const FunctionRow> kNumberFunctionTable;
// The date table also carries 書式, whose handler is defined in format.cpp.
extern const std::span<const FunctionRow> kDateFunctionTable;
extern const std::span<const FunctionRow> kSystemFunctionTable;
extern const std::span<const FunctionRow> kEncodingFunctionTable;
extern const std::span<const FunctionRow> kFileFunctionTable;
extern const std::span<const FunctionRow> kHttpFunctionTable;

}  // namespace wagora
