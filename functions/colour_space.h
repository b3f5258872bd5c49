// Colour conversions of the colour dialogs: hue, luminance and saturation to red, green and blue.
#pragma once

#include <cstdint>
#include <optional>

namespace wagora {

// The colour of hue, luminance and saturation on the scale 0 to 240 that colour dialogs use, as
// red | green << 8 | blue << 16. Nothing when a value is outside 0 to 240.
std::optional<int32_t> ColourFromHls(int hue, int luminance, int saturation);

}  // namespace wagora
