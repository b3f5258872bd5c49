// The orders of the sort command.
#include "values/sort_orders.h"

#include <array>
#include <bit>
#include <functional>
#include <limits>
#include <utility>

#include "values/number.h"
#include "values/random.h"

namespace wagora {

namespace {

// A number's bits as an unsigned key that orders like the number: the sign bit is flipped for
// positives, every bit for negatives. -0 becomes 0 first, as the two compare equal.
uint64_t OrderedBits(double value) {
  if (value == 0) value = 0;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

struct KeyedIndex {
  uint64_t key;
  uint32_t index;
};

// Least significant byte first, skipping the bytes that are the same in every key (the low
// bytes of integers' mantissas, the high bytes of numbers of one sign and size).
void RadixSort(std::vector<KeyedIndex>& entries) {
  const size_t count = entries.size();
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (const KeyedIndex& entry : entries) {
    for (size_t byte = 0; byte < 8; ++byte) ++counts[byte][(entry.key >> (byte * 8)) & 0xFF];
  }
  std::vector<KeyedIndex> buffer(count);
  for (size_t byte = 0; byte < 8; ++byte) {
    std::array<uint32_t, 256>& offsets = counts[byte];
    if (std::find(offsets.begin(), offsets.end(), count) != offsets.end()) continue;
    uint32_t sum = 0;
    for (uint32_t& offset : offsets) sum += std::exchange(offset, sum);
    for (const KeyedIndex& entry : entries)
      buffer[offsets[(entry.key >> (byte * 8)) & 0xFF]++] = entry;
    entries.swap(buffer);
  }
}

// Ranks integers whose spread is not much larger than their number by counting: a mark for every
// value present, then the marks numbered in order. Gives the next unused rank, or nothing (and
// leaves `ranks` alone) when the numbers do not suit.
std::optional<uint32_t> RankIntegersByCounting(const std::vector<std::optional<double>>& values,
                                               uint32_t firstRank, std::vector<uint32_t>& ranks) {
  int64_t low = std::numeric_limits<int64_t>::max();
  int64_t high = std::numeric_limits<int64_t>::min();
  for (const std::optional<double>& value : values) {
    if (!value) continue;
    if (!(*value >= -1e15 && *value <= 1e15)) return std::nullopt;
    const auto integer = static_cast<int64_t>(*value);
    if (static_cast<double>(integer) != *value) return std::nullopt;  // -0 passes, as 0
    low = std::min(low, integer);
    high = std::max(high, integer);
  }
  if (low > high) return std::nullopt;  // no numbers
  const auto spread = static_cast<uint64_t>(high - low);
  if (spread >= 4 * static_cast<uint64_t>(values.size()) + 256) return std::nullopt;
  std::vector<uint32_t> rankOf(spread + 1, 0);
  for (const std::optional<double>& value : values) {
    if (value) rankOf[static_cast<int64_t>(*value) - low] = 1;
  }
  uint32_t next = firstRank;
  for (uint32_t& rank : rankOf) {
    if (rank != 0) rank = next++;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i]) ranks[i] = rankOf[static_cast<int64_t>(*values[i]) - low];
  }
  return next;
}

// Ranks any numbers by sorting their ordered bits. Gives the next unused rank.
uint32_t RankNumbersBySorting(const std::vector<std::optional<double>>& values, uint32_t firstRank,
                              std::vector<uint32_t>& ranks) {
  std::vector<KeyedIndex> entries;
  entries.reserve(values.size());
  for (uint32_t i = 0; i < values.size(); ++i) {
    if (values[i]) entries.push_back({OrderedBits(*values[i]), i});
  }
  RadixSort(entries);
  uint32_t next = firstRank;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && entries[i].key != entries[i - 1].key) ++next;
    ranks[entries[i].index] = next;
  }
  return entries.empty() ? next : next + 1;
}

}  // namespace

std::vector<uint32_t> NumberRanks(const std::vector<std::optional<double>>& values,
                                  bool missingLargest) {
  const bool anyMissing = std::any_of(values.begin(), values.end(),
                                      [](const std::optional<double>& value) { return !value; });
  // The entries without a number take rank 0 when they come first, the rank after the numbers'
  // when they come last.
  const uint32_t firstRank = anyMissing && !missingLargest ? 1 : 0;
  std::vector<uint32_t> ranks(values.size(), 0);
  std::optional<uint32_t> next = RankIntegersByCounting(values, firstRank, ranks);
  if (!next) next = RankNumbersBySorting(values, firstRank, ranks);
  if (anyMissing && missingLargest) {
    for (size_t i = 0; i < values.size(); ++i) {
      if (!values[i]) ranks[i] = *next;
    }
  }
  return ranks;
}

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
  const bool distinct = std::all_of(start.begin(), start.end(), [](uint32_t n) { return n <= 1; });
  for (uint32_t g = 0; g < groups; ++g) start[g + 1] += start[g];
  if (distinct) {
    // No two keys are equal: the exchanges leave the items in the order of their keys.
    for (uint32_t item = 0; item < count; ++item) {
      const uint32_t place = start[ranks[item]];
      order[largestFirst ? count - 1 - place : place] = item;
    }
    return order;
  }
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
