// The handler table of the command that calls routines of shared libraries: 呼び出せ.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kExternalCommandTable;

}  // namespace wagora
