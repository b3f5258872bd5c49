// Figures drawn with a pen one pixel wide, by our own rasterisers: the window system's thin pens
// draw exactly these pixels, and cairo's general stroker spends many times as long on them.
#pragma once

#include <cstdint>

#include "platform/raster.h"

namespace wagora::platform {

// A line from (x1, y1) to (x2, y2), both ends included, the pixels nearest to it along its longer
// axis. Coordinates may lie anywhere: only the part inside the raster costs time.
void ThinLine(Raster& raster, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel);
// The ellipse that fits the box of w x h pixels from (x, y): the pixels whose centres lie inside
// it when filled, the edge of those pixels otherwise.
void ThinEllipse(Raster& raster, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t pixel,
                 bool filled);
// The box between two corners, both included.
void ThinBox(Raster& raster, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel,
             bool filled);

}  // namespace wagora::platform
