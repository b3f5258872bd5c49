// Docking: a docked control keeps to its edge of the container's inside whenever the container
// changes its size.
#include "gui/docking.h"

#include <unordered_set>
#include <vector>

#include "engine/api.h"

namespace wagora::gui {

namespace {

using P = platform::WidgetProperty;

// The docked controls: a window's size changes look at these alone.
std::unordered_set<platform::WidgetId>& Docked() {
  static std::unordered_set<platform::WidgetId> docked;
  return docked;
}

int IntOf(platform::WidgetId widget, P property) {
  platform::PropertyValue value;
  if (Ui().Widgets().Get(widget, property, value) != platform::PropertyResult::kOk) return 0;
  return std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
}

}  // namespace

void DockControl(platform::WidgetId control) {
  platform::WidgetService& widgets = Ui().Widgets();
  const int dock = widgets.Exists(control) ? IntOf(control, P::kDock) : 0;
  if (dock <= 0) {
    Docked().erase(control);
    return;
  }
  Docked().insert(control);
  const platform::WidgetId container = widgets.ParentOf(control);
  const int width = IntOf(container, P::kClientWidth);
  const int height = IntOf(container, P::kClientHeight);
  widgets.Set(control, P::kX, dock == 4 ? width - IntOf(control, P::kWidth) : 0);
  widgets.Set(control, P::kY, dock == 2 ? height - IntOf(control, P::kHeight) : 0);
  if (dock <= 2) {
    widgets.Set(control, P::kWidth, width);
  } else {
    widgets.Set(control, P::kHeight, height);
  }
}

void RedockWindow(const GuiWindow& window) {
  if (Docked().empty()) return;
  const std::vector<platform::WidgetId> docked(Docked().begin(), Docked().end());
  for (const platform::WidgetId control : docked) {
    if (WindowOfWidget(control) == &window) DockControl(control);
  }
}

}  // namespace wagora::gui
