// The picture filters of the filter commands (白黒, セピア, ぼかし...): each changes the pixels of
// a region of a picture in place.
#pragma once

#include <cstdint>

#include "platform/raster.h"

namespace wagora::media {

// A rectangle of pixels from (x1, y1) to (x2, y2), both included; clipped to the picture.
struct FilterRegion {
  int64_t x1 = 0;
  int64_t y1 = 0;
  int64_t x2 = INT32_MAX;
  int64_t y2 = INT32_MAX;
};

enum class Filter {
  kGreyscale,  // 白黒: the luminance of each pixel
  kSepia,      // セピア: the luminance in brown tones
  kNegative,   // ネガポジ: each channel inverted
  kBlur,       // ぼかし: the mean of the 3 x 3 pixels around
  kSharpen,    // 鮮明化: the pixel minus the blur of its neighbours
  kEmboss,     // エンボス: the difference across the diagonal, on grey
  kSolarize,   // ソラリゼーション: channels above the middle inverted
  kMosaic,     // モザイク: blocks of `amount` pixels in their mean colour (8 when 0)
  kContrast,  // コントラスト: channels pushed from the middle by `amount` percent (-100 to 100)
};

void ApplyFilter(platform::Raster& picture, Filter filter, FilterRegion region, int amount = 0);

// 回転: the picture turned by `degrees` about its middle, counter-clockwise as the turtle turns;
// what comes in from outside takes `background` (0xRRGGBB).
void Rotate(platform::Raster& picture, double degrees, int background);

// グラデーション: the region painted from colour `from` to colour `to` (0xRRGGBB), left to right
// (direction 1), from the top left corner down to the bottom right (2), or top to bottom (0).
void Gradation(platform::Raster& picture, FilterRegion region, int from, int to, int direction);

}  // namespace wagora::media
