// Colours as scripts write and read them: colour words, &hRRGGBB, #BGR numbers, the sixteen
// standard colours and the system colours.
#pragma once

#include "base/text.h"

namespace wagora::gui {

// The platform colour (0xRRGGBB, or a system colour) of a value already evaluated.
int ColourFromText(ustring_view value);
// &hRRGGBB, or &h8000000N for system colour N.
ustring ColourText(int colour);

}  // namespace wagora::gui
