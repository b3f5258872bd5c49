// Keeps GTK's complaints about controls smaller than their natural size off standard error.
#pragma once

namespace wagora::platform {

// Scripts place and size every control in pixels, and a size below what the theme would choose
// is theirs to pick: GTK then clips the control, and its report of each such layout pass is
// dropped. Every other message of GTK goes on to GLib's default handler.
void FilterGtkSizeComplaints();

}  // namespace wagora::platform
