// Exec lines of desktop entries: each word quoted and escaped so that a launcher gives the program
// exactly the words it was made with.
#include "platform/shortcut.h"

#include <gtest/gtest.h>

namespace wagora::testing {
namespace {

TEST(ShortcutTest, ExecWordsAreQuotedAndEscaped) {
  struct Case {
    std::vector<std::string> words;
    std::string exec;
  } cases[] = {
      {{"/usr/bin/prog", "-v"}, "/usr/bin/prog -v"},
      {{"/opt/my tool", "two words"}, "\"/opt/my tool\" \"two words\""},
      // Inside quotes '"', '`', '$' and '\' take a backslash; the entry's own escapes then double
      // every backslash.
      {{"p", "say \"hi\""}, "p \"say \\\\\"hi\\\\\"\""},
      {{"p", "$HOME", "`x`"}, "p \"\\\\$HOME\" \"\\\\`x\\\\`\""},
      {{"p", "a\\b"}, "p \"a\\\\\\\\b\""},
      // A percent sign would start a field code.
      {{"p", "50%"}, "p 50%%"},
      {{"p", "50% off"}, "p \"50%% off\""},
      {{"p", ""}, "p \"\""},
      {{"p", "line\nbreak", "tab\there"}, "p \"line\\nbreak\" \"tab\\there\""},
      {{"p", "a;b", "~", "#1", "x|y", "a&b", "<in", "*", "?", "'q'"},
       "p \"a;b\" \"~\" \"#1\" \"x|y\" \"a&b\" \"<in\" \"*\" \"?\" \"'q'\""},
      {{"p", "key=value", "日本語"}, "p key=value 日本語"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DesktopEntryExec(c.words), c.exec) << c.exec;
  }
}

}  // namespace
}  // namespace wagora::testing
