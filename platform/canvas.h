// Drawing on a raster with cairo (figures) and pango (text). The libraries are loaded when a
// script first draws; until then, and when they cannot be loaded, the calls answer false.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"
#include "platform/raster.h"

namespace wagora::platform {

// Whether the drawing libraries can be used; `why` tells what failed when they cannot.
bool DrawingAvailable(std::string* why = nullptr);

// A font as scripts choose it: a family name (IPA Gothic when empty), a size in points (at the 96
// pixels an inch of the screen) and the styles.
struct CanvasFont {
  ustring name;
  double points = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
};

// Grows a raster to at least `width` x `height` (never shrinks it); the new pixels take `fill`.
// False when the size is not allowed (then nothing changes).
bool GrowRaster(Raster& raster, int width, int height, uint32_t fill);

// The figures are drawn without smoothing, pixel for pixel as the window system's pens draw, so
// that a flood fill stops exactly at their edges. Colours are 0xRRGGBB; `width` is the pen's.
// A line includes both of its end points.
bool DrawLine(Raster& raster, double x1, double y1, double x2, double y2, int rgb, double width);
// The ellipse that fits the box from (x, y) of the size w x h.
bool DrawEllipse(Raster& raster, double x, double y, double w, double h, int rgb, double width,
                 bool filled);
// The box between the corners (x1, y1) and (x2, y2), both included.
bool DrawBox(Raster& raster, double x1, double y1, double x2, double y2, int rgb, double width,
             bool filled);

// Writes one line of text with its top left corner at (x, y) and answers its width in pixels.
std::optional<double> DrawText(Raster& raster, double x, double y, ustring_view text, int rgb,
                               const CanvasFont& font);
// The width and height the text would take.
std::optional<std::pair<double, double>> MeasureText(ustring_view text, const CanvasFont& font);

// Paints `picture` over `target` with its top left corner at (x, y), scaled to w x h, its
// transparent parts letting the target show through.
bool DrawPicture(Raster& target, const Raster& picture, double x, double y, double w, double h);

}  // namespace wagora::platform
