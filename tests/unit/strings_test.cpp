// Text services below the string functions: pattern matching over UTF-16, replacement references,
// case and kana conversions.
#include <gtest/gtest.h>

#include "platform/text_services.h"
#include "tests/unit/test_support.h"

namespace wagora {
namespace {

using testing::U;

std::string Utf8(const ustring& text) {
  return ToUtf8(text);
}

TEST(PatternReplace, ReferencesInTheReplacement) {
  struct Case {
    const char* pattern;
    const char* subject;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"(a)(b)", "xaby", "[$2$1]", "x[ba]y"},
      {"(a)(b)", "xaby", "$&-$`-$'", "xab-x-yy"},
      {"(a)", "a", "$$1", "$1"},
      {"(a)", "a", "$0 $5 $x $", "$0 $5 $x $"},
      // Two digits name a group only when that many groups exist.
      {"(a)", "a", "$10", "a0"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij", "$10", "j"},
      // A group that took no part is empty.
      {"(a)|(b)", "b", "<$1>", "<>"},
      {"x", "abc", "y", "abc"},
  };
  for (const Case& c : cases) {
    ustring result;
    EXPECT_FALSE(
        platform::ReplaceFirstMatch(U(c.pattern), U(c.subject), U(c.replacement), false, result))
        << c.pattern;
    EXPECT_EQ(Utf8(result), c.expected) << c.pattern << " / " << c.replacement;
  }
}

TEST(PatternSearch, EmptyMatchesAdvanceByWholeCharacters) {
  std::vector<ustring> matches;
  // "𠮷" is a surrogate pair: the search must step over both units, never between them.
  EXPECT_FALSE(platform::FindAllMatches(u"x*", u"𠮷x", false, matches));
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0], u"");
  EXPECT_EQ(matches[1], u"x");
  EXPECT_EQ(matches[2], u"");
  EXPECT_FALSE(platform::FindAllMatches(u".", u"a𠮷", false, matches));
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1], u"𠮷");
}

TEST(PatternSearch, LoneSurrogatesInTheSubjectDoNotStopMatching) {
  ustring subject = u"a";
  subject.push_back(char16_t(0xD800));
  subject += u"b";
  std::vector<ustring> matches;
  EXPECT_FALSE(platform::FindAllMatches(u"[ab]", subject, false, matches));
  EXPECT_EQ(matches.size(), 2u);
  EXPECT_EQ(platform::PatternMatches(u"b", subject, false), std::optional<bool>(true));
}

TEST(PatternSearch, LineEndsAreCrLfAware) {
  std::vector<ustring> matches;
  EXPECT_FALSE(platform::FindAllMatches(u".+", u"ab\r\ncd", false, matches));
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0], u"ab");
  // "$" without the multi-line switch is the very end, not the end before a last line break.
  EXPECT_EQ(platform::PatternMatches(u"b$", u"ab\r\n", false), std::optional<bool>(false));
  EXPECT_EQ(platform::PatternMatches(u"(?m)b$", u"ab\r\ncd", false), std::optional<bool>(true));
}

TEST(PatternSearch, TheSamePatternFollowsEachCaseSwitch) {
  EXPECT_EQ(platform::PatternMatches(u"abc", u"ABC", true), std::optional<bool>(true));
  EXPECT_EQ(platform::PatternMatches(u"abc", u"ABC", false), std::optional<bool>(false));
  EXPECT_EQ(platform::PatternMatches(u"ａ", u"Ａ", true), std::optional<bool>(true));
}

TEST(PatternSearch, FailuresCarryNumberAndDescription) {
  std::vector<ustring> matches;
  const auto failure = platform::FindAllMatches(u"(a", u"a", false, matches);
  ASSERT_TRUE(failure);
  EXPECT_GT(failure->number, 0);
  EXPECT_FALSE(failure->description.empty());
  EXPECT_FALSE(platform::PatternMatches(u"[", u"a", true).has_value());
  // Runaway backtracking ends with a matching failure instead of hanging.
  const ustring subject = ustring(40, u'a') + u"cb";
  bool found = true;
  std::vector<ustring> groups;
  const auto limit = platform::FirstMatchGroups(u"(a+)+b", subject, false, found, groups);
  ASSERT_TRUE(limit);
  EXPECT_LT(limit->number, 0);
  EXPECT_FALSE(found);
}

TEST(TextConversions, CaseKeepsLengthAndPositions) {
  EXPECT_EQ(platform::ToUpperCase(u"aßéｚσ"), u"AßÉＺΣ");
  EXPECT_EQ(platform::ToLowerCase(u"ÀΣＺ𐐀"), u"àσｚ𐐨");
}

TEST(TextConversions, KanaStaysInsideTheCodePage) {
  EXPECT_EQ(platform::ToHiragana(u"ガッコウ・ヴヵヶヽｶ"), u"がっこう・ヴヵヶゝｶ");
  EXPECT_EQ(platform::ToKatakana(u"がっこうゔゞ"), u"ガッコウヴヾ");
  EXPECT_EQ(platform::ToHalfWidthJapanese(u"￥￠ガ"), u"\\￠ｶﾞ");
  EXPECT_EQ(platform::ToFullWidthJapanese(u"\\a"), u"￥ａ");
}

}  // namespace
}  // namespace wagora
