// The modal boxes of the wx backend: message box and input box.
#pragma once

#include "platform/window_system.h"

namespace wagora::platform {

class ConsoleBoxes;

// Each shows its dialog over the active window, returns when it is closed and has taken
// it off the screen. An empty caption falls back to the application's title. Given a console,
// the box asks it for the answer once the box is on the screen, then closes by itself.
int ShowWxMessageBox(ustring_view text, ustring_view caption, int style, ConsoleBoxes* console);
ustring ShowWxInputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText,
                       ConsoleBoxes* console);

}  // namespace wagora::platform
