// The one way a window closes.
#include "gui/window_close.h"

#include "engine/api.h"
#include "gui/event_sink.h"
#include "gui/registry.h"

namespace wagora::gui {

namespace {

bool refuseNextClose = false;

}  // namespace

bool CloseWindow(GuiWindow& window, bool byScript) {
  if (window.id == platform::kNoWidget) return true;
  RunWindowEvent(window, platform::WidgetEventKind::kCloseRequest);
  // The closing procedure may have closed the window itself.
  if (window.id == platform::kNoWidget) return true;
  if (!byScript && refuseNextClose) {
    refuseNextClose = false;
    return false;
  }
  const bool main = &window == MainWindowIfMade();
  if (main || !AnyWindowShown(&window)) RequestStop();
  if (main) {
    Ui().Widgets().Set(window.id, platform::WidgetProperty::kVisible, false);
  } else {
    ForgetWindow(window);
  }
  return true;
}

void RefuseNextClose() {
  refuseNextClose = true;
}

}  // namespace wagora::gui
