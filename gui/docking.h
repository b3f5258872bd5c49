// Controls docked against an edge of their container (the property 配置).
#pragma once

#include "gui/registry.h"

namespace wagora::gui {

// Puts a control against the edge its 配置 names (1 top, 2 bottom, 3 left, 4 right), stretched
// along it; 0 leaves it where it is.
void DockControl(platform::WidgetId control);
// After a window changed its size (by the user, or a script's write): its docked controls follow
// its edges.
void RedockWindow(const GuiWindow& window);

}  // namespace wagora::gui
