// Colour ints of the widget service as wx colours, and the look of the views the runtime draws.
#pragma once

#include <wx/colour.h>
#include <wx/window.h>

#include "platform/wx/wx_widgets.h"

namespace wagora::platform {

// 0xRRGGBB, or a system colour of the desktop's theme.
wxColour ColourOf(int colour);
bool IsSystemColour(int colour);
// Gives a shape or line view the pen and brush of its kept properties.
void SetShapeLook(wxWindow* view, const WxWidget& widget);

}  // namespace wagora::platform
