// The event rows of windows and of the intrinsic controls.
#pragma once

#include "gui/event_table.h"

namespace wagora::gui {

void RegisterIntrinsicEvents();

}  // namespace wagora::gui
