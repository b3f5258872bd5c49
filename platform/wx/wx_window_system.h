// Factory of the wxWidgets backend; no wx type crosses this header.
#pragma once

#include <memory>

#include "platform/window_system.h"

namespace wagora::platform {

// Starts wxWidgets on the current display; nullptr when it cannot (no display, init failure).
std::unique_ptr<WindowSystem> CreateWxWindowSystem(int argc, char** argv);

}  // namespace wagora::platform
