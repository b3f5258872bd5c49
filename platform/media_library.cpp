// Loads the media module on first use: GStreamer and TagLib, with the plug-ins they bring, take
// tens of milliseconds to load, which only scripts that play something should pay.
#include "platform/media_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/os.h"

namespace wagora::platform {

namespace {

MediaLibrary* library = nullptr;
std::string loadFailure;

void Load() {
#ifdef WAGORA_MEDIA_MODULE
  using Factory = MediaLibrary* (*)();
  const std::string exe = ExecutablePath();
  const std::string folder = exe.substr(0, exe.rfind('/') + 1);
  // The module beside the program first (an installed copy), then where the build put it.
  for (const std::string& path :
       {folder + "libwagoto-media.so", std::string(WAGORA_MEDIA_MODULE)}) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = dlerror();
      if (loadFailure.empty() && why) loadFailure = why;
      continue;
    }
    // The module stays loaded for the life of the process: open media live in it.
    if (auto factory = reinterpret_cast<Factory>(dlsym(module, "WagoraCreateMediaLibrary"))) {
      library = factory();
      if (library) return;
    }
    loadFailure = "the media module cannot start its frameworks";
  }
#else
  loadFailure = "this program was built without GStreamer and TagLib";
#endif
}

}  // namespace

MediaLibrary* Media(std::string& failure) {
  static std::once_flag once;
  std::call_once(once, Load);
  if (!library) failure = loadFailure;
  return library;
}

}  // namespace wagora::platform
