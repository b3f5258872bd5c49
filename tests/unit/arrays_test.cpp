// The orders of the sort command against plain implementations of the algorithms they reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "values/sort_orders.h"

namespace wagora::testing {
namespace {

// Selection sort as written: the first strictly smaller (larger) key wins, then one exchange.
SortOrder PlainSelectionSort(std::vector<uint32_t> keys, bool largestFirst) {
  SortOrder order(keys.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  for (size_t n = 0; n < keys.size(); ++n) {
    size_t best = n;
    for (size_t j = n + 1; j < keys.size(); ++j) {
      if (largestFirst ? keys[j] > keys[best] : keys[j] < keys[best]) best = j;
    }
    std::swap(keys[n], keys[best]);
    std::swap(order[n], order[best]);
  }
  return order;
}

// Shell sort as written, on the texts themselves.
SortOrder PlainShellSort(std::vector<std::u16string> keys) {
  SortOrder order(keys.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  if (keys.size() < 2) return order;
  const size_t last = keys.size() - 1;
  size_t gap = 1;
  while (gap <= last) gap = gap * 3 + 1;
  do {
    gap = (gap - 1) / 3;
    for (size_t i = gap; i <= last; ++i) {
      for (size_t j = i; j >= gap && keys[j - gap] > keys[j]; j -= gap) {
        std::swap(keys[j], keys[j - gap]);
        std::swap(order[j], order[j - gap]);
      }
    }
  } while (gap > 1);
  return order;
}

// Random inputs of many sizes whose keys repeat a lot, so that the order of equal keys shows.
TEST(SortOrderTest, SelectionSortKeepsTheExchangeOrderOfEqualKeys) {
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    const size_t count = random() % 120;
    const uint32_t distinct = 1 + random() % 8;
    std::vector<uint32_t> keys(count);
    for (auto& key : keys) key = random() % distinct;
    const std::vector<uint32_t> ranks =
        DenseRanks(count, [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    for (const bool largestFirst : {false, true}) {
      EXPECT_EQ(SelectionSortOrder(ranks, largestFirst), PlainSelectionSort(keys, largestFirst))
          << "round " << round << (largestFirst ? " largest first" : " smallest first");
    }
  }
}

TEST(SortOrderTest, ShellSortOnRanksMatchesShellSortOnTexts) {
  std::mt19937 random(777);
  const std::u16string alphabet = u"ab10あア漢";
  for (int round = 0; round < 300; ++round) {
    const size_t count = random() % 200;
    std::vector<std::u16string> keys(count);
    for (auto& key : keys) {
      const size_t length = random() % 3;
      for (size_t i = 0; i < length; ++i) key += alphabet[random() % alphabet.size()];
    }
    const std::vector<uint32_t> ranks =
        DenseRanks(count, [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    EXPECT_EQ(ShellSortOrder(ranks), PlainShellSort(keys)) << "round " << round;
  }
}

TEST(SortOrderTest, DenseRanksShareRanksForEqualKeys) {
  const std::vector<int> keys = {30, 10, 30, 20, 10};
  const auto ranks =
      DenseRanks(keys.size(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  EXPECT_EQ(ranks, (std::vector<uint32_t>{2, 0, 2, 1, 0}));
}

TEST(SortOrderTest, ReverseAndShuffleArePermutations) {
  EXPECT_EQ(ReversedOrder(4), (SortOrder{3, 2, 1, 0}));
  EXPECT_TRUE(ReversedOrder(0).empty());
  for (const size_t count : {0u, 1u, 2u, 50u}) {
    SortOrder shuffled = ShuffledOrder(count);
    std::sort(shuffled.begin(), shuffled.end());
    for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(shuffled[i], i);
    EXPECT_EQ(shuffled.size(), count);
  }
}

}  // namespace
}  // namespace wagora::testing
