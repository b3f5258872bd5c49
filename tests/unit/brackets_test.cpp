// Bracket-aware searches.
#include "values/brackets.h"

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

// Positions count UTF-16 units from 0, so in "a「b」c" index 1 is 「 and index 3 is 」. Only 3 counts
// as inside; 0 and 5, one past the end, lie outside.
TEST(BracketsTest, InsideOnlyForBalancedPairs) {
  const ustring text = U("a「b」c");
  EXPECT_FALSE(IsInsideBrackets(text, 1, u"「", u"」"));
  EXPECT_TRUE(IsInsideBrackets(text, 3, u"「", u"」"));
  EXPECT_FALSE(IsInsideBrackets(text, 5, u"「", u"」"));
  EXPECT_FALSE(IsInsideBrackets(text, 0, u"「", u"」"));
  // An unbalanced pair shields nothing.
  EXPECT_FALSE(IsInsideBrackets(U("「「b」"), 3, u"「", u"」"));
}

TEST(BracketsTest, Searches) {
  // Results are one past the match, and 0 means there is none. The last を of "AをBを表示" is at 3,
  // giving 4. A limit of 3 leaves only the を at 1, giving 2.
  EXPECT_EQ(FindLastOutside(U("AをBを表示"), U("を")), 4u);
  EXPECT_EQ(FindLastOutside(U("「AをB」を表示"), U("を")), 6u);
  EXPECT_EQ(FindLastOutside(U("［を］表示"), U("を")), 0u);
  EXPECT_EQ(FindLastOutside(U("AをBを表示"), U("を"), 3), 2u);
  EXPECT_EQ(FindNextOutside(U("「’」’c"), U("’")), 4u);
  EXPECT_EQ(FindNextOutside(U("a’b’c"), U("’"), 2), 4u);
  // Square brackets do not shield in a forward search.
  EXPECT_EQ(FindNextOutside(U("［’］"), U("’")), 2u);
  // Counting does not overlap: "ああ" fits twice into four あ, not three times.
  EXPECT_EQ(CountOccurrences(U("ああああ"), U("ああ")), 2u);
  EXPECT_EQ(ToUtf8(StripEnclosing(U("（a）"), u'（', u'）')), "a");
  EXPECT_EQ(ToUtf8(StripEnclosing(U("（a"), u'（', u'）')), "（a");
  EXPECT_EQ(ToUtf8(ExtractBracketed(U("f［x「］」y］z"), u'［', u'］')), "x「］」y");
  EXPECT_EQ(ToUtf8(ExtractBracketed(U("no brackets"), u'［', u'］')), "no brackets");
}

TEST(BracketsTest, Separators) {
  // The comma at 5 is the first one outside 「」, giving 6. The flag decides whether 、 counts as a
  // separator.
  EXPECT_EQ(NextSeparator(U("「a,b」,c"), 0, false), 6u);
  EXPECT_EQ(NextSeparator(U("a、b"), 0, true), 2u);
  EXPECT_EQ(NextSeparator(U("a、b"), 0, false), 0u);
  // ASCII parentheses do not shield a comma; full-width ones do.
  EXPECT_EQ(NextSeparator(U("左(Ａ,2)"), 0, false), 4u);
  EXPECT_EQ(NextSeparator(U("左（Ａ,2）"), 0, false), 0u);
  ustring text = U("a、b，c");
  NormalizeSeparators(text);
  EXPECT_EQ(ToUtf8(text), "a,b,c");
}

}  // namespace
}  // namespace wagora::testing
