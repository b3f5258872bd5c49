// Closing a window, whoever closes it: the script (閉じる), the person (the close box) or an
// events file's close line all go through here.
#pragma once

namespace wagora::gui {

struct GuiWindow;

// The window's closing procedure runs; a close that is not the script's is refused when the
// script ran 閉じない since the last refused one; closing the main window, or the last window of
// the script on the screen, ends the run; the window and its names leave the registry (the main
// window is only hidden: it lives for the whole run). False when the close was refused.
bool CloseWindow(GuiWindow& window, bool byScript);

// 閉じない: the next close that does not come from the script is refused.
void RefuseNextClose();

}  // namespace wagora::gui
