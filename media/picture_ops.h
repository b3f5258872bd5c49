// Whole-picture operations: copying a region of one picture into another (stretched when the
// sizes differ, combined by a raster operation), half turns, mirrors and the negative.
#pragma once

#include <cstdint>

#include "platform/raster.h"

namespace wagora::media {

struct Region {
  int64_t x = 0;
  int64_t y = 0;
  int64_t w = 0;  // negative sizes mirror
  int64_t h = 0;
};

// The plain copy and the inverted copy of the window system's raster operations.
inline constexpr uint32_t kSourceCopy = 0x00CC0020;
inline constexpr uint32_t kNotSourceCopy = 0x00330008;

// Copies `from` of `source` to `to` of `target`; each target pixel takes the source pixel nearest
// to it, combined with what the target had by the raster operation `rop` (the window system's
// ternary codes; the brush is black). Pixels outside either picture are left alone.
void CopyPicture(const platform::Raster& source, Region from, platform::Raster& target, Region to,
                 uint32_t rop);

void HalfTurn(platform::Raster& picture);
void MirrorLeftRight(platform::Raster& picture);
void MirrorUpDown(platform::Raster& picture);
void Negative(platform::Raster& picture);

}  // namespace wagora::media
