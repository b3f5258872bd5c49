// Picture filters over regions of a picture, on opaque pixels.
#include "media/picture_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace wagora::media {

namespace {

// Inclusive pixel bounds; a bound that has passed its partner means nothing is left, as when a
// region lies wholly off the picture.
struct Box {
  int x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
};

// Reversed corners are swapped first, then each bound is clamped in 64 bits so the INT32_MAX
// defaults fit: the default region on a 100 x 50 picture becomes 0..99, 0..49, while x1 = 200
// there gives x1 200 > x2 99, an empty box.
Box Clip(const platform::Raster& picture, FilterRegion region) {
  if (region.x2 < region.x1) std::swap(region.x1, region.x2);
  if (region.y2 < region.y1) std::swap(region.y1, region.y2);
  return {static_cast<int>(std::max<int64_t>(region.x1, 0)),
          static_cast<int>(std::max<int64_t>(region.y1, 0)),
          static_cast<int>(std::min<int64_t>(region.x2, picture.width - 1)),
          static_cast<int>(std::min<int64_t>(region.y2, picture.height - 1))};
}

int Channel(uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// Each channel is clamped and alpha forced opaque, so sharpen, emboss and contrast saturate at 0
// or 255 instead of wrapping into the next channel.
uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
         (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) |
         static_cast<uint32_t>(std::clamp(b, 0, 255));
}

// Weights in thousandths; pure red 255 gives 255 * 299 / 1000 = 76.
int Luminance(uint32_t pixel) {
  return (Channel(pixel, 16) * 299 + Channel(pixel, 8) * 587 + Channel(pixel, 0) * 114) / 1000;
}

template <typename Change>
void EachPixel(platform::Raster& picture, Box box, Change change) {
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) picture.At(x, y) = change(picture.At(x, y));
  }
}

// A 3 x 3 kernel over the region, reading the pixels as they were and the edges of the picture
// repeated; `offset` is added to each channel afterwards.
void Convolve(platform::Raster& picture, Box box, const std::array<int, 9>& kernel, int divisor,
              int offset) {
  // Neighbours are read from this copy, so every output uses unfiltered pixels; reading the
  // picture being written would drag earlier results along the scan direction.
  const platform::Raster before = picture;
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 9; ++k) {
        // The kernel is row-major: k = 0 is the top-left neighbour, k % 3 - 1 the column offset
        // and k / 3 - 1 the row offset.
        const int sx = std::clamp(x + k % 3 - 1, 0, picture.width - 1);
        const int sy = std::clamp(y + k / 3 - 1, 0, picture.height - 1);
        const uint32_t pixel = before.At(sx, sy);
        for (int c = 0; c < 3; ++c) sum[c] += kernel[k] * Channel(pixel, 16 - 8 * c);
      }
      // The sum is divided with integer truncation before the offset; emboss adds 128 so flat
      // areas, whose diagonal difference is 0, come out grey.
      picture.At(x, y) =
          Rgb(sum[0] / divisor + offset, sum[1] / divisor + offset, sum[2] / divisor + offset);
    }
  }
}

void Mosaic(platform::Raster& picture, Box box, int size) {
  // Blocks are laid from the region's top-left corner, and those at the right and bottom edges are
  // cut to the box, so they may be smaller than `size`.
  for (int top = box.y1; top <= box.y2; top += size) {
    for (int left = box.x1; left <= box.x2; left += size) {
      const Box block{left, top, std::min(left + size - 1, box.x2),
                      std::min(top + size - 1, box.y2)};
      int64_t sum[3] = {0, 0, 0}, count = 0;
      // This pass only sums; each pixel is returned unchanged. Every block holds at least one
      // pixel, so `count` is never zero below.
      EachPixel(picture, block, [&](uint32_t pixel) {
        for (int c = 0; c < 3; ++c) sum[c] += Channel(pixel, 16 - 8 * c);
        ++count;
        return pixel;
      });
      const uint32_t mean = Rgb(static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                                static_cast<int>(sum[2] / count));
      EachPixel(picture, block, [&](uint32_t) { return mean; });
    }
  }
}

}  // namespace

void ApplyFilter(platform::Raster& picture, Filter filter, FilterRegion region, int amount) {
  const Box box = Clip(picture, region);
  if (box.Empty()) return;
  switch (filter) {
    case Filter::kGreyscale:
      EachPixel(picture, box, [](uint32_t pixel) {
        const int l = Luminance(pixel);
        return Rgb(l, l, l);
      });
      break;
    case Filter::kSepia:
      EachPixel(picture, box, [](uint32_t pixel) {
        const int l = Luminance(pixel);
        return Rgb(l * 240 / 255 + 15, l * 200 / 255 + 10, l * 145 / 255);
      });
      break;
    case Filter::kNegative:
      // Alpha is set opaque rather than kept, unlike Negative in picture_ops.
      EachPixel(picture, box, [](uint32_t pixel) { return 0xFF000000u | (~pixel & 0xFFFFFF); });
      break;
    case Filter::kBlur:
      Convolve(picture, box, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0);
      break;
    case Filter::kSharpen:
      Convolve(picture, box, {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1, 0);
      break;
    case Filter::kEmboss:
      Convolve(picture, box, {-1, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 128);
      break;
    case Filter::kSolarize:
      EachPixel(picture, box, [](uint32_t pixel) {
        int c[3];
        for (int i = 0; i < 3; ++i) {
          const int v = Channel(pixel, 16 - 8 * i);
          // Values above the middle fold back: 200 becomes 55, 100 stays 100.
          c[i] = v > 127 ? 255 - v : v;
        }
        return Rgb(c[0], c[1], c[2]);
      });
      break;
    case Filter::kMosaic:
      // 0 means 8 and a negative size counts by its magnitude, kept within 1 to 4096.
      Mosaic(picture, box, std::clamp(amount == 0 ? 8 : std::abs(amount), 1, 4096));
      break;
    case Filter::kContrast: {
      // The factor runs from 0 to 2: amount 50 gives 1.5, turning 200 into (200 - 128) * 1.5 + 128
      // = 236, and -100 makes every channel 128.
      const double factor = 1 + std::clamp(amount, -100, 100) / 100.0;
      EachPixel(picture, box, [factor](uint32_t pixel) {
        int c[3];
        for (int i = 0; i < 3; ++i) {
          c[i] = static_cast<int>(std::lround((Channel(pixel, 16 - 8 * i) - 128) * factor + 128));
        }
        return Rgb(c[0], c[1], c[2]);
      });
      break;
    }
  }
}

// Each target pixel looks up its source, so no holes appear; the copy keeps every lookup on the
// unturned picture. The nearest source pixel is taken by flooring.
void Rotate(platform::Raster& picture, double degrees, int background) {
  if (!std::isfinite(degrees) || picture.width == 0 || picture.height == 0) return;
  const platform::Raster before = picture;
  const double radians = degrees * 3.14159265358979323846 / 180;
  const double c = std::cos(radians), s = std::sin(radians);
  const double cx = picture.width / 2.0, cy = picture.height / 2.0;
  const uint32_t fill = platform::OpaquePixel(background);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // The source of each pixel: its centre turned back about the middle (y grows downwards).
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const int sx = static_cast<int>(std::floor(cx + dx * c - dy * s));
      const int sy = static_cast<int>(std::floor(cy + dx * s + dy * c));
      picture.At(x, y) = before.Contains(sx, sy) ? before.At(sx, sy) : fill;
    }
  }
}

void Gradation(platform::Raster& picture, FilterRegion region, int from, int to, int direction) {
  const Box box = Clip(picture, region);
  if (box.Empty()) return;
  // At least 1, so a region one pixel wide or high divides safely; t then runs 0 to 1, giving
  // `from` on the first column or row and `to` on the last.
  const double width = std::max(1, box.x2 - box.x1), height = std::max(1, box.y2 - box.y1);
  for (int y = box.y1; y <= box.y2; ++y) {
    for (int x = box.x1; x <= box.x2; ++x) {
      // A direction other than 1 or 2 paints top to bottom; 2 averages the two fractions.
      const double t = direction == 1   ? (x - box.x1) / width
                       : direction == 2 ? ((x - box.x1) / width + (y - box.y1) / height) / 2
                                        : (y - box.y1) / height;
      int c[3];
      for (int i = 0; i < 3; ++i) {
        // The top byte of `from` and `to` is ignored; only the three colour bytes blend.
        const int a = Channel(static_cast<uint32_t>(from), 16 - 8 * i);
        const int b = Channel(static_cast<uint32_t>(to), 16 - 8 * i);
        c[i] = static_cast<int>(std::lround(a + (b - a) * t));
      }
      picture.At(x, y) = Rgb(c[0], c[1], c[2]);
    }
  }
}

}  // namespace wagora::media
