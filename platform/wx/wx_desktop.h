// Screen, mouse, clipboard and keyboard services of the wx backend.
#pragma once

#include <string>

#include "platform/window_system.h"
#include "platform/wx/x11_desktop.h"

namespace wagora::platform {

ScreenPoint WxScreenSize();
ScreenPoint WxMousePosition();
// Shows a pointer over all of the program's windows; false when a custom pointer file does not
// load.
bool WxSetScreenCursor(int number, const std::string& customFile);
void WxSetBusyCursor(bool busy);
ustring WxClipboardText();
bool WxSetClipboardText(ustring_view text);
bool WxIsKeyDown(int virtualKey);
// The X11 desktop under the toolkit; nullptr on another window system (Wayland).
X11Desktop* WxX11Desktop();

}  // namespace wagora::platform
