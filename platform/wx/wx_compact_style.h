// The look of the native controls where GTK's theme differs from what scripts lay out for.
#pragma once

namespace wagora::platform {

// Makes the indicators of check boxes and option buttons as small as scripts expect, so that a
// caption fits the width a script gives the control. Call once, after the toolkit started.
void UseCompactIndicators();

// Makes the controls' default font the one a new control reports (IPA Gothic, 9 points), for the
// whole application: GTK then lays every control out once with it, where giving each control its
// font would lay it out a second time, which cost a fifth of making a button.
void UseDefaultControlFont();

}  // namespace wagora::platform
