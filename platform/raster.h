// A picture in memory: the persistent image of a window or picture box, a loaded picture file, the
// turtle's picture. Both backends and every drawing operation share this one form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wagora::platform {

// Pixels are 32-bit words 0xAARRGGBB, rows top first, each row exactly `width` words: the layout
// of cairo's ARGB32 image surfaces with a stride of width * 4, so that cairo draws straight into
// it and the wx backend paints it without a copy. Colours are premultiplied by their alpha, as
// cairo keeps them; the images of windows and picture boxes are always opaque.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

// The largest picture a window, picture box or picture file may have: enough for any screen and
// for photographs, small enough that a mistyped size cannot take all the memory of the machine.
inline constexpr int kMaxRasterSide = 16384;
inline constexpr int64_t kMaxRasterPixels = int64_t{1} << 27;  // 512 MiB of pixels

inline bool RasterSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxRasterSide && height <= kMaxRasterSide &&
         width * height <= kMaxRasterPixels;
}

// An opaque pixel of the colour 0xRRGGBB.
constexpr uint32_t OpaquePixel(int rgb) {
  return 0xFF000000u | (static_cast<uint32_t>(rgb) & 0xFFFFFFu);
}

// Fills every pixel that has exactly the colour of the pixel at (x, y) and is joined to it through
// such pixels (left, right, up, down) with `colour`. Answers the number of pixels filled: 0 when
// the point lies outside or already has that colour.
int64_t FloodFill(Raster& raster, int x, int y, uint32_t colour);

}  // namespace wagora::platform
