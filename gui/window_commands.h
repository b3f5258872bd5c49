// The commands on a window or a control as a whole: closing, focus, z-order, repainting, moving
// a window with the mouse, keeping it in front, and activating another program's window.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora::gui {

extern const std::span<const HandlerRow> kWindowCommandTable;

}  // namespace wagora::gui
