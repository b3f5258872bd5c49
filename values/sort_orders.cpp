// The orders of the sort command.
#include "values/sort_orders.h"

#include <functional>

#include "values/number.h"
#include "values/random.h"

namespace wagora {

SortOrder ShellSortOrder(const std::vector<uint32_t>& ranks) {
  const size_t count = ranks.size();
  SortOrder order(count);
  std::iota(order.begin(), order.end(), 0u);
  if (count < 2) return order;
  std::vector<uint32_t> keys = ranks;
  const size_t last = count - 1;
  size_t gap = 1;
  while (gap <= last) gap = gap * 3 + 1;  // the first gap above the last index: a pass of nothing
  do {
    gap = (gap - 1) / 3;
    for (size_t i = gap; i <= last; ++i) {
      const uint32_t key = keys[i];
      const uint32_t item = order[i];
      size_t j = i;
      while (j >= gap && keys[j - gap] > key) {
        keys[j] = keys[j - gap];
        order[j] = order[j - gap];
        j -= gap;
      }
      keys[j] = key;
      order[j] = item;
    }
  } while (gap > 1);
  return order;
}

SortOrder SelectionSortOrder(const std::vector<uint32_t>& ranks, bool largestFirst) {
  const size_t count = ranks.size();
  SortOrder order(count);
  std::iota(order.begin(), order.end(), 0u);
  if (count < 2) return order;
  // The positions held by the items of each rank, as one min-heap per rank laid out side by side.
  // An item only ever moves to a position within the unsorted part, so each rank keeps its
  // number of positions except for the one it gives up when it is chosen.
  const uint32_t groups = *std::max_element(ranks.begin(), ranks.end()) + 1;
  std::vector<uint32_t> start(groups + 1, 0);
  for (const uint32_t rank : ranks) ++start[rank + 1];
  for (uint32_t g = 0; g < groups; ++g) start[g + 1] += start[g];
  std::vector<uint32_t> size(groups, 0);
  std::vector<uint32_t> heaps(count);
  for (uint32_t position = 0; position < count; ++position) {
    const uint32_t rank = ranks[position];
    heaps[start[rank] + size[rank]++] = position;  // ascending, so already a min-heap
  }
  const auto heapBegin = [&](uint32_t g) { return heaps.begin() + start[g]; };
  const std::greater<uint32_t> later;
  long group = largestFirst ? static_cast<long>(groups) - 1 : 0;
  const long step = largestFirst ? -1 : 1;
  for (uint32_t position = 0; position < count; ++position) {
    while (size[group] == 0) group += step;
    // The first position of the smallest key left: the item the scan would choose.
    std::pop_heap(heapBegin(group), heapBegin(group) + size[group], later);
    const uint32_t chosen = heaps[start[group] + --size[group]];
    if (chosen == position) continue;
    // The item standing here moves to where the chosen one was. Its key is larger, and this
    // position is the first of the unsorted part, so it is the top of its rank's heap.
    const uint32_t displaced = order[position];
    const uint32_t g = ranks[displaced];
    std::pop_heap(heapBegin(g), heapBegin(g) + size[g], later);
    heaps[start[g] + size[g] - 1] = chosen;
    std::push_heap(heapBegin(g), heapBegin(g) + size[g], later);
    order[position] = order[chosen];
    order[chosen] = displaced;
  }
  return order;
}

SortOrder ReversedOrder(size_t count) {
  SortOrder order(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(count - 1 - i);
  return order;
}

SortOrder ShuffledOrder(size_t count) {
  SortOrder order(count);
  std::iota(order.begin(), order.end(), 0u);
  for (size_t n = count > 0 ? count - 1 : 0; n >= 1; --n) {
    const double drawn = RoundHalfEven(static_cast<double>(NextRandom()) * static_cast<double>(n));
    std::swap(order[n], order[static_cast<size_t>(drawn)]);
  }
  return order;
}

}  // namespace wagora
