// Picks the window-system backend at start: wx when a display is reachable, headless otherwise.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/headless/headless_window_system.h"
#include "platform/os.h"
#include "platform/window_system.h"

namespace wagora::platform {

namespace {

#ifdef WAGORA_HAVE_WX
// The wx backend lives in a module beside the program (or where it was built), loaded only when
// a display is there.
std::unique_ptr<WindowSystem> LoadWxBackend(int argc, char** argv) {
  using Factory = WindowSystem* (*)(int, char**);
  const std::string exe = ExecutablePath();
  const std::string folder = exe.substr(0, exe.rfind('/') + 1);
  for (const std::string& path : {folder + "libwagoto-wx.so", std::string(WAGORA_WX_MODULE)}) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) continue;
    // The module stays loaded for the life of the process: the backend's code lives in it.
    if (auto factory = reinterpret_cast<Factory>(dlsym(module, "WagoraCreateWxWindowSystem"))) {
      return std::unique_ptr<WindowSystem>(factory(argc, argv));
    }
  }
  return nullptr;
}
#endif

}  // namespace

std::unique_ptr<WindowSystem> CreateWindowSystem(bool headless, int argc, char** argv) {
#ifdef WAGORA_HAVE_WX
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay = (display && *display) || (wayland && *wayland);
  if (!headless && hasDisplay) {
    if (auto wx = LoadWxBackend(argc, argv)) return wx;
  }
#endif
  return std::make_unique<HeadlessWindowSystem>();
}

}  // namespace wagora::platform
