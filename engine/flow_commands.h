// The handler table of the flow commands.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

extern const std::span<const HandlerRow> kFlowCommandTable;

// What 終了 does with the argument ウィンドウズ (shut the computer down). The engine names no
// command family, so the host installs it.
void SetShutDownHandler(CommandHandler handler);

}  // namespace wagora
