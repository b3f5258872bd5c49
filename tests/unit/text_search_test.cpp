// What the find dialogs' buttons find and replace: case, whole words, direction, and replacing
// every occurrence without overlap.
#include "dialogs/text_search.h"

#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

namespace wagora {
namespace {

using testing::U;

platform::FindState State(const char* find, bool matchCase, bool wholeWord, bool down) {
  platform::FindState state;
  state.findText = U(find);
  state.matchCase = matchCase;
  state.wholeWord = wholeWord;
  state.down = down;
  return state;
}

TEST(TextSearch, FindsAsTheDialogOptionsSay) {
  struct Case {
    const char* text;
    const char* find;
    bool matchCase;
    bool wholeWord;
    bool down;
    size_t from;
    long expected;  // -1: not found
  } const cases[] = {
      {"xx ABC abc", "abc", false, false, true, 0, 3},
      {"xx ABC abc", "abc", true, false, true, 0, 7},
      {"xx ABC abc", "abc", false, false, true, 4, 7},
      {"xx ABC abc", "abc", false, false, true, 8, -1},
      // Towards the start the occurrence must end before the selection.
      {"abc abc abc", "abc", false, false, false, 8, 4},
      {"abc abc abc", "abc", false, false, false, 2, -1},
      {"abc abc abc", "abc", false, false, false, 11, 8},
      // Whole words: letters or digits right beside the occurrence make it part of a word.
      {"abcd abc", "abc", false, true, true, 0, 5},
      {"abc_ x abc", "abc", false, true, true, 0, 7},
      {"(abc)", "abc", false, true, true, 0, 1},
      {"abcabc", "abc", false, true, true, 0, -1},
      // Full-width Latin letters fold as the half-width ones do.
      {"ＡＢＣ", "ａｂｃ", false, false, true, 0, 0},
      {"", "abc", false, false, true, 0, -1},
      {"abc", "", false, false, true, 0, -1},
  };
  for (const Case& c : cases) {
    const auto found =
        dialogs::FindInText(U(c.text), State(c.find, c.matchCase, c.wholeWord, c.down), c.from);
    EXPECT_EQ(found ? static_cast<long>(*found) : -1, c.expected)
        << c.text << " / " << c.find << " from " << c.from;
  }
}

TEST(TextSearch, ReplacesEveryOccurrenceWithoutOverlap) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    bool matchCase;
    const char* expected;
    int count;
  } const cases[] = {
      {"abc ABC aBc", "abc", "ふふ", false, "ふふ ふふ ふふ", 3},
      {"abc ABC aBc", "abc", "x", true, "x ABC aBc", 1},
      {"aaaa", "aa", "a", false, "aa", 2},
      // A replacement that contains the text found is not searched again.
      {"ab", "ab", "abab", false, "abab", 1},
      {"abc", "", "x", false, "abc", 0},
  };
  for (const Case& c : cases) {
    platform::FindState state = State(c.find, c.matchCase, false, true);
    state.replaceText = U(c.replacement);
    int count = -1;
    EXPECT_EQ(ToUtf8(dialogs::ReplaceEveryOccurrence(U(c.text), state, count)), c.expected)
        << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
}

}  // namespace
}  // namespace wagora
