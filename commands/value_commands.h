// The handler table of the value commands.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kValueCommandTable;

// Assigns the value of `valueText` to `target` (an append is done in place).
void AssignValue(ustring_view target, const ustring& valueText);

}  // namespace wagora
