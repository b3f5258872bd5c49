// The dictionary index against a plain reading of the text: the first line that starts with the
// key and "=".
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "tests/unit/test_support.h"
#include "values/derived_index.h"

namespace wagora::testing {
namespace {

std::optional<size_t> FirstLineOf(ustring_view text, ustring_view key) {
  size_t lineStart = 0;
  while (true) {
    const size_t lineEnd = std::min(text.find(kCRLF, lineStart), text.size());
    const ustring_view line = text.substr(lineStart, lineEnd - lineStart);
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == u'=') {
      return lineStart;
    }
    if (lineEnd == text.size()) return std::nullopt;
    lineStart = lineEnd + 2;
  }
}

// Keys from a small alphabet, so that the same key, keys that are prefixes of others and keys
// holding "=" all come up.
ustring RandomKey(std::mt19937& random) {
  static const char16_t kLetters[] = u"ab=キ";
  ustring key;
  const int length = std::uniform_int_distribution<int>(0, 4)(random);
  for (int i = 0; i < length; ++i) key += kLetters[std::uniform_int_distribution<int>(0, 3)(random)];
  return key;
}

TEST(DictionaryIndexTest, FindsTheFirstLineOfEveryKeyAsTheTextReads) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    ustring text;
    const int lines = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < lines; ++i) {
      if (i > 0) text += kCRLF;
      text += RandomKey(random) + u"=" + RandomKey(random);
    }
    const DictionaryIndex built(text);
    // The same text grown line by line, as a store appends entries.
    DictionaryIndex grown(ustring_view{});
    ustring growing;
    size_t lineStart = 0;
    while (true) {
      const size_t lineEnd = std::min(text.find(kCRLF, lineStart), text.size());
      growing = text.substr(0, lineEnd);
      grown.AddLine(growing, lineStart);
      if (lineEnd == text.size()) break;
      lineStart = lineEnd + 2;
    }
    for (int probe = 0; probe < 40; ++probe) {
      const ustring key = RandomKey(random);
      SCOPED_TRACE(ToUtf8(text) + " / key " + ToUtf8(key));
      EXPECT_EQ(built.LineOf(text, key), FirstLineOf(text, key));
      EXPECT_EQ(grown.LineOf(text, key), FirstLineOf(text, key));
    }
  }
}

TEST(DictionaryIndexTest, KeepsEveryKeyOfAGrowingDictionary) {
  ustring text;
  DictionaryIndex index(text);
  for (int i = 0; i < 5000; ++i) {
    const size_t lineStart = text.empty() ? 0 : text.size() + 2;
    if (!text.empty()) text += kCRLF;
    text += u"k" + IntToText(i) + u"=" + IntToText(i * 3);
    index.AddLine(text, lineStart);
  }
  for (int i = 0; i < 5000; i += 7) {
    const ustring key = u"k" + IntToText(i);
    EXPECT_EQ(index.LineOf(text, key), FirstLineOf(text, key)) << i;
  }
  EXPECT_EQ(index.LineOf(text, u"k5000"), std::nullopt);
  EXPECT_EQ(index.LineOf(text, u"k"), std::nullopt);
}

}  // namespace
}  // namespace wagora::testing
