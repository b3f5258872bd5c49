// The look of the native controls where GTK's theme differs from what scripts lay out for.
#pragma once

namespace wagora::platform {

// Makes the indicators of check boxes and option buttons as small as scripts expect, so that a
// caption fits the width a script gives the control. Call once, after the toolkit started.
void UseCompactIndicators();

}  // namespace wagora::platform
