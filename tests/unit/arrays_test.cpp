// The orders of the sort command, and the ranks of its number keys, against plain implementations
// of what they reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "tests/unit/test_support.h"
#include "values/number.h"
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

// Distinct keys, ranked with gaps between them: the selection sort only puts them in order.
TEST(SortOrderTest, SelectionSortOfDistinctKeysIsTheirOrder) {
  std::mt19937 random(4242);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint32_t> keys(random() % 300);
    uint32_t next = 0;
    for (auto& key : keys) key = next += 1 + random() % 3;
    std::shuffle(keys.begin(), keys.end(), random);
    for (const bool largestFirst : {false, true}) {
      EXPECT_EQ(SelectionSortOrder(keys, largestFirst), PlainSelectionSort(keys, largestFirst))
          << "round " << round << (largestFirst ? " largest first" : " smallest first");
    }
  }
}

// The ranks the number sorts used to compute: every key compared through its index, the keys
// without a number counting as one value before (or after) every number.
std::vector<uint32_t> PlainNumberRanks(const std::vector<std::optional<double>>& values,
                                       bool missingLargest) {
  return DenseRanks(values.size(), [&](uint32_t a, uint32_t b) {
    const auto& x = values[a];
    const auto& y = values[b];
    if (!x || !y) return missingLargest ? (x && !y) : (!x && y);
    return *x < *y;
  });
}

TEST(SortOrderTest, NumberRanksMatchComparingTheNumbers) {
  std::mt19937 random(2024);
  // Each kind of input reaches a different way of ranking: integers close together are counted,
  // anything else is sorted.
  const struct Kind {
    const char* name;
    double (*draw)(std::mt19937&);
  } kinds[] = {
      {"small integers", [](std::mt19937& r) { return double(int(r() % 40) - 20); }},
      {"spread integers", [](std::mt19937& r) { return double(int64_t(r()) - 2147483648LL); }},
      {"decimals", [](std::mt19937& r) { return double(int(r() % 200) - 100) / 8; }},
      {"huge and tiny", [](std::mt19937& r) { return (r() % 2 ? 1e300 : -1e-300) * (r() % 5); }},
      {"zeros of both signs",
       [](std::mt19937& r) { return r() % 3 == 0 ? -0.0 : double(r() % 2); }},
  };
  for (const Kind& kind : kinds) {
    for (int round = 0; round < 150; ++round) {
      std::vector<std::optional<double>> values(random() % 150);
      const unsigned missingShare = random() % 4;  // none, some, most, or every one
      for (auto& value : values) {
        if (missingShare == 0 || random() % 4 >= missingShare) value = kind.draw(random);
      }
      for (const bool missingLargest : {false, true}) {
        EXPECT_EQ(NumberRanks(values, missingLargest), PlainNumberRanks(values, missingLargest))
            << kind.name << ", round " << round << (missingLargest ? ", missing last" : "");
      }
    }
  }
}

// What ParseNumber is defined to answer: the text with full-width digits, signs, point, exponent
// letters and blanks made half-width reads as a numeric literal, and is read by the C library
// without its blanks; a plain ASCII integer of at most 15 digits reads as that integer, so "-0"
// is 0. Its quick paths must agree with this.
std::optional<double> ReferenceReading(std::u16string_view key) {
  std::u16string half;
  for (char16_t c : key) {
    if (c >= u'０' && c <= u'９') c = static_cast<char16_t>(u'0' + (c - u'０'));
    if (c == u'＋') c = u'+';
    if (c == u'－') c = u'-';
    if (c == u'．') c = u'.';
    if (c == u'Ｅ') c = u'E';
    if (c == u'ｅ') c = u'e';
    if (c == u'　') c = u' ';
    half += c;
  }
  if (!IsNumericLiteral(half)) return std::nullopt;
  std::string ascii;
  for (char16_t c : half) {
    if (c != u' ') ascii += static_cast<char>(c);
  }
  const double value = std::strtod(ascii.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  const size_t digits = key.size() - (key[0] == u'-' || key[0] == u'+' ? 1 : 0);
  const bool plainInteger =
      ascii.size() == key.size() && digits <= 15 &&
      std::all_of(key.begin() + static_cast<long>(key.size() - digits), key.end(),
                  [](char16_t c) { return c >= u'0' && c <= u'9'; });
  return plainInteger && value == 0 ? 0.0 : value;
}

// Keys built from the characters that matter to reading numbers, many of them plain integers
// (the keys of a numeric sort), compared with the reference reading.
TEST(SortOrderTest, SortKeysReadAsNumbersByDefinition) {
  std::mt19937 random(99);
  const std::u16string alphabet = u"0123456789-+. eE０９－ａ";
  std::vector<std::u16string> keys = {u"",
                                      u"-",
                                      u"+",
                                      u"-0",
                                      u"+12",
                                      u"007",
                                      u"123456789012345",
                                      u"1234567890123456",
                                      u"-999999999999999",
                                      u"1e3",
                                      u" 5",
                                      u"５",
                                      u"--1",
                                      u"1-"};
  for (int i = 0; i < 5000; ++i) {
    std::u16string key;
    const size_t length = random() % 18;
    const bool digitsOnly = random() % 2 == 0;  // many plain integers, long ones among them
    for (size_t k = 0; k < length; ++k) {
      key += digitsOnly ? char16_t(u'0' + random() % 10) : alphabet[random() % alphabet.size()];
    }
    if (digitsOnly && random() % 3 == 0) key.insert(0, 1, random() % 2 ? u'-' : u'+');
    keys.push_back(key);
  }
  for (const std::u16string& key : keys) {
    const std::optional<double> expected = ReferenceReading(key);
    const std::optional<double> read = ParseNumber(key);
    ASSERT_EQ(read.has_value(), expected.has_value()) << ToUtf8(key);
    if (read) {
      EXPECT_EQ(*read, *expected) << ToUtf8(key);
      EXPECT_EQ(std::signbit(*read), std::signbit(*expected)) << ToUtf8(key);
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
