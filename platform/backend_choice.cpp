// Picks the window-system backend at start: wx when a display is reachable, headless otherwise.
#include <cstdlib>

#include "platform/headless/headless_window_system.h"
#include "platform/window_system.h"
#ifdef WAGORA_HAVE_WX
#include "platform/wx/wx_window_system.h"
#endif

namespace wagora::platform {

std::unique_ptr<WindowSystem> CreateWindowSystem(bool headless, int argc, char** argv) {
#ifdef WAGORA_HAVE_WX
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay = (display && *display) || (wayland && *wayland);
  if (!headless && hasDisplay) {
    if (auto wx = CreateWxWindowSystem(argc, argv)) return wx;
  }
#endif
  return std::make_unique<HeadlessWindowSystem>();
}

}  // namespace wagora::platform
