// Copies between pictures with raster operations, and the turns and mirrors of whole pictures.
#include "media/picture_ops.h"

#include <algorithm>
#include <cmath>

namespace wagora::media {

namespace {

// One raster operation on 24-bit colours: bit i of `table` is the result for pattern, source and
// destination bits p, s, d with i = p * 4 + s * 2 + d. The pattern (brush) is black.
uint32_t Combine(uint8_t table, uint32_t s, uint32_t d) {
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {  // p = 0
    if (!((table >> i) & 1)) continue;
    const uint32_t sBits = (i & 2) ? s : ~s;
    const uint32_t dBits = (i & 1) ? d : ~d;
    result |= sBits & dBits;
  }
  return result & 0xFFFFFF;
}

}  // namespace

void CopyPicture(const platform::Raster& source, Region from, platform::Raster& target, Region to,
                 uint32_t rop) {
  if (from.w == 0 || from.h == 0 || to.w == 0 || to.h == 0) return;
  const uint8_t table = static_cast<uint8_t>((rop >> 16) & 0xFF);
  // The target columns and rows the region covers, within the target.
  const int64_t left = std::max<int64_t>(std::min(to.x, to.x + to.w + (to.w < 0 ? 1 : 0)), 0);
  const int64_t right =
      std::min<int64_t>(std::max(to.x + to.w - (to.w > 0 ? 1 : 0), to.x), target.width - 1);
  const int64_t top = std::max<int64_t>(std::min(to.y, to.y + to.h + (to.h < 0 ? 1 : 0)), 0);
  const int64_t bottom =
      std::min<int64_t>(std::max(to.y + to.h - (to.h > 0 ? 1 : 0), to.y), target.height - 1);
  for (int64_t ty = top; ty <= bottom; ++ty) {
    // The source row whose pixel centre maps nearest, mirrored by a negative size.
    const double v = (ty - to.y + 0.5) / static_cast<double>(to.h);
    const int64_t sy = from.y + static_cast<int64_t>(std::floor(v * from.h));
    if (v < 0 || v >= 1 || sy < 0 || sy >= source.height) continue;
    for (int64_t tx = left; tx <= right; ++tx) {
      const double u = (tx - to.x + 0.5) / static_cast<double>(to.w);
      const int64_t sx = from.x + static_cast<int64_t>(std::floor(u * from.w));
      if (u < 0 || u >= 1 || sx < 0 || sx >= source.width) continue;
      uint32_t& pixel = target.At(static_cast<int>(tx), static_cast<int>(ty));
      const uint32_t s = source.At(static_cast<int>(sx), static_cast<int>(sy));
      pixel = rop == kSourceCopy ? (s | 0xFF000000u)
                                 : (0xFF000000u | Combine(table, s & 0xFFFFFF, pixel & 0xFFFFFF));
    }
  }
}

void HalfTurn(platform::Raster& picture) {
  std::reverse(picture.pixels.begin(), picture.pixels.end());
}

void MirrorLeftRight(platform::Raster& picture) {
  for (int y = 0; y < picture.height; ++y) {
    uint32_t* row = &picture.At(0, y);
    std::reverse(row, row + picture.width);
  }
}

void MirrorUpDown(platform::Raster& picture) {
  for (int y = 0; y < picture.height / 2; ++y) {
    std::swap_ranges(&picture.At(0, y), &picture.At(0, y) + picture.width,
                     &picture.At(0, picture.height - 1 - y));
  }
}

void Negative(platform::Raster& picture) {
  for (uint32_t& pixel : picture.pixels) pixel = (pixel & 0xFF000000u) | (~pixel & 0xFFFFFF);
}

}  // namespace wagora::media
