// The orders of the sort command. Each gives the permutation its algorithm produces (new position
// -> old position), the order of equal keys included, however it is computed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora {

using SortOrder = std::vector<uint32_t>;

// Dense ranks of `count` keys under a strict weak order: equal keys share a rank and a smaller key
// has a smaller rank. The sorts below compare ranks only, which answers every comparison exactly
// as comparing the keys would, at the price of one fast sort of the keys.
template <typename Less>
std::vector<uint32_t> DenseRanks(size_t count, Less less) {
  std::vector<uint32_t> byKey(count);
  std::iota(byKey.begin(), byKey.end(), 0u);
  std::sort(byKey.begin(), byKey.end(), less);
  std::vector<uint32_t> ranks(count);
  uint32_t rank = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && less(byKey[i - 1], byKey[i])) ++rank;
    ranks[byKey[i]] = rank;
  }
  return ranks;
}

// Dense ranks of numbers, the same as DenseRanks gives under `<`; -0 and 0 are equal. The entries
// without a number share one rank, the smallest, or the largest when `missingLargest`. Integers
// close together are ranked by counting, other numbers by a radix sort of their bits: no
// comparison goes through the index of a key.
std::vector<uint32_t> NumberRanks(const std::vector<std::optional<double>>& values,
                                  bool missingLargest);

// Shell sort ascending with the gaps 1, 4, 13, 40, ... (from the largest below the number of
// items down to 1); each pass is an insertion sort that moves an item left past larger items only.
// It is not stable, so it runs as described, on the ranks.
SortOrder ShellSortOrder(const std::vector<uint32_t>& ranks);

// Selection sort: for each position from the first, the smallest rank (the largest when
// `largestFirst`) from there to the end, the first of equal ones, is exchanged into it. The
// exchanges scramble equal keys; the result is computed in O(n log n) by following every key's
// positions in a heap of its own, instead of the quadratic scan.
SortOrder SelectionSortOrder(const std::vector<uint32_t>& ranks, bool largestFirst);

// The items in reverse order.
SortOrder ReversedOrder(size_t count);

// A shuffle: from the last position down to 1, the item is exchanged with the one at
// round(random × position), drawn from the process's random generator.
SortOrder ShuffledOrder(size_t count);

}  // namespace wagora
