// HLS to RGB in integer steps on the 0-240 scale, so that colours picked in a colour dialog by
// their HLS numbers come back as the same RGB values.
#include "functions/colour_space.h"

#include <algorithm>

namespace wagora {

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

// One channel: the hue decides where between the two magic levels the channel sits.
int HueToChannel(int low, int high, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return low + ((high - low) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return high;
  if (hue < kHlsMax * 2 / 3) {
    return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  }
  return low;
}

int ToRgbScale(int level) {
  return std::clamp((level * kRgbMax + kHlsMax / 2) / kHlsMax, 0, 255);
}

}  // namespace

std::optional<int32_t> ColourFromHls(int hue, int luminance, int saturation) {
  auto valid = [](int v) { return v >= 0 && v <= kHlsMax; };
  if (!valid(hue) || !valid(luminance) || !valid(saturation)) return std::nullopt;
  int red, green, blue;
  if (saturation == 0) {
    red = green = blue = ToRgbScale(luminance);
  } else {
    const int high =
        luminance <= kHlsMax / 2
            ? (luminance * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
            : luminance + saturation - (luminance * saturation + kHlsMax / 2) / kHlsMax;
    const int low = 2 * luminance - high;
    red = ToRgbScale(HueToChannel(low, high, hue + kHlsMax / 3));
    green = ToRgbScale(HueToChannel(low, high, hue));
    blue = ToRgbScale(HueToChannel(low, high, hue - kHlsMax / 3));
  }
  return red | green << 8 | blue << 16;
}

}  // namespace wagora
