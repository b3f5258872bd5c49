// Flood fill by spans: each step fills a whole run of a row and looks for runs to fill in the rows
// above and below it, so the work grows with the area filled and the stack with the number of
// spans waiting, never with the recursion depth of a pixel-by-pixel fill.
#include <vector>

#include "platform/raster.h"

namespace wagora::platform {

namespace {

// A run of a row still to be filled from: the pixels from `left` to `right` in row `y` (both
// included) are candidates, found below or above a run just filled.
struct Span {
  int left;
  int right;
  int y;
};

}  // namespace

int64_t FloodFill(Raster& raster, int x, int y, uint32_t colour) {
  if (!raster.Contains(x, y)) return 0;
  const uint32_t target = raster.At(x, y);
  if (target == colour) return 0;
  int64_t filled = 0;
  std::vector<Span> pending;
  pending.push_back({x, x, y});
  while (!pending.empty()) {
    const Span span = pending.back();
    pending.pop_back();
    uint32_t* row = &raster.At(0, span.y);
    int cursor = span.left;
    while (cursor <= span.right) {
      if (row[cursor] != target) {
        ++cursor;
        continue;
      }
      // Widen the run to both sides as far as the colour goes, then fill it.
      int left = cursor;
      while (left > 0 && row[left - 1] == target) --left;
      int right = cursor;
      while (right + 1 < raster.width && row[right + 1] == target) ++right;
      for (int i = left; i <= right; ++i) row[i] = colour;
      filled += right - left + 1;
      if (span.y > 0) pending.push_back({left, right, span.y - 1});
      if (span.y + 1 < raster.height) pending.push_back({left, right, span.y + 1});
      cursor = right + 2;
    }
  }
  return filled;
}

}  // namespace wagora::platform
