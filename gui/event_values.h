// What the last events left for scripts to ask: the mouse button, the key, the mouse position
// and the dropped files, each overwritten by the next event that sets it.
#pragma once

#include "base/text.h"

namespace wagora::gui {

struct EventValues {
  ustring button;  // 1 left, 2 right, 4 middle; empty until a button is pressed
  ustring key;     // the key name of the last key down or up
  int x = 0;       // in the pixels of the control or window the mouse was over
  int y = 0;
  ustring droppedFiles;  // full paths joined with ","
};

EventValues& LastEventValues();
// Forgets every value, as a new run starts.
void ClearEventValues();

}  // namespace wagora::gui
