// Lines, ellipses and boxes one pixel wide, clipped to the raster before any pixel is visited.
#include "platform/thin_figures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace wagora::platform {

namespace {

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Pixels from x1 to x2 of row y, clipped.
void Span(Raster& raster, int64_t y, int64_t x1, int64_t x2, uint32_t pixel) {
  if (y < 0 || y >= raster.height) return;
  x1 = std::max<int64_t>(x1, 0);
  x2 = std::min<int64_t>(x2, raster.width - 1);
  if (x1 > x2) return;
  std::fill(&raster.At(static_cast<int>(x1), static_cast<int>(y)),
            &raster.At(static_cast<int>(x2), static_cast<int>(y)) + 1, pixel);
}

// Walks the major axis from `from` to `to` (from <= to), the minor coordinate being the nearest to
// the line from (a1, b1) to (a2, b2), da > 0 and |db| <= da. `put` takes (major, minor).
template <typename Put>
void Walk(int64_t a1, int64_t b1, int64_t da, int64_t db, int64_t from, int64_t to, Put put) {
  if (from > to) return;
  // minor(a) = b1 + floor((2 (a - a1) db + da) / (2 da)), followed incrementally.
  const int64_t twice = 2 * da;
  int64_t t = 2 * (from - a1) * db + da;
  int64_t minor = b1 + FloorDiv(t, twice);
  int64_t rest = t - FloorDiv(t, twice) * twice;
  for (int64_t a = from; a <= to; ++a) {
    put(a, minor);
    rest += 2 * db;
    if (rest >= twice) {
      rest -= twice;
      ++minor;
    } else if (rest < 0) {
      rest += twice;
      --minor;
    }
  }
}

// The columns of row `row` inside the ellipse, as a pair (left, right); left > right when none.
std::pair<int64_t, int64_t> EllipseRow(double cx, double cy, double rx, double ry, int64_t row) {
  const double dy = (row + 0.5 - cy) / ry;
  if (dy <= -1 || dy >= 1) return {1, 0};
  const double half = rx * std::sqrt(1 - dy * dy);
  const int64_t left = static_cast<int64_t>(std::ceil(cx - half - 0.5));
  const int64_t right = static_cast<int64_t>(std::floor(cx + half - 0.5));
  return {left, right};
}

}  // namespace

void ThinLine(Raster& raster, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel) {
  auto put = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < raster.width && y < raster.height)
      raster.At(static_cast<int>(x), static_cast<int>(y)) = pixel;
  };
  const int64_t dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) {
    put(x1, y1);
    return;
  }
  if (std::llabs(dx) >= std::llabs(dy)) {
    if (dx < 0) std::swap(x1, x2), std::swap(y1, y2);
    const int64_t from = std::max<int64_t>(x1, 0), to = std::min<int64_t>(x2, raster.width - 1);
    Walk(x1, y1, x2 - x1, y2 - y1, from, to, put);
  } else {
    if (dy < 0) std::swap(x1, x2), std::swap(y1, y2);
    const int64_t from = std::max<int64_t>(y1, 0), to = std::min<int64_t>(y2, raster.height - 1);
    Walk(y1, x1, y2 - y1, x2 - x1, from, to, [&](int64_t y, int64_t x) { put(x, y); });
  }
}

void ThinEllipse(Raster& raster, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t pixel,
                 bool filled) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  if (w == 0 || h == 0) {
    ThinLine(raster, x, y, x + w, y + h, pixel);
    return;
  }
  const double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
  const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + h, raster.height);
  for (int64_t row = top; row < bottom; ++row) {
    const auto [left, right] = EllipseRow(cx, cy, rx, ry, row);
    if (left > right) continue;
    if (filled) {
      Span(raster, row, left, right, pixel);
      continue;
    }
    // The edge: the ends of the row, and the parts of it that the rows above and below do not
    // cover (a pixel there has a neighbour outside the ellipse).
    Span(raster, row, left, left, pixel);
    Span(raster, row, right, right, pixel);
    for (const int64_t other : {row - 1, row + 1}) {
      const auto [otherLeft, otherRight] = EllipseRow(cx, cy, rx, ry, other);
      if (otherLeft > otherRight) {
        Span(raster, row, left, right, pixel);
        break;
      }
      Span(raster, row, left, std::min(right, otherLeft - 1), pixel);
      Span(raster, row, std::max(left, otherRight + 1), right, pixel);
    }
  }
}

void ThinBox(Raster& raster, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel,
             bool filled) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (filled) {
    for (int64_t row = std::max<int64_t>(y1, 0); row <= std::min<int64_t>(y2, raster.height - 1);
         ++row)
      Span(raster, row, x1, x2, pixel);
    return;
  }
  Span(raster, y1, x1, x2, pixel);
  Span(raster, y2, x1, x2, pixel);
  for (int64_t row = std::max<int64_t>(y1 + 1, 0);
       row <= std::min<int64_t>(y2 - 1, raster.height - 1); ++row) {
    Span(raster, row, x1, x1, pixel);
    Span(raster, row, x2, x2, pixel);
  }
}

}  // namespace wagora::platform
