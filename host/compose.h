// Puts the runtime together: the engine's tables built from the families, and the hooks through
// which the engine and the values reach what lies above them.
#pragma once

#include "engine/wgt.h"

namespace wagora {

// Builds the command, function and setting tables of `engine` and installs the hooks. Called once
// for each engine, before its first run.
void ComposeEngine(Wgt& engine);

}  // namespace wagora
