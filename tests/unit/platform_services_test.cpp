// Services under the general commands: the key notation, command lines and started programs,
// the channel files, settings files and the registry listings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "commands/key_notation.h"
#include "encoding/cp932.h"
#include "platform/channel_files.h"
#include "platform/file_system.h"
#include "platform/fonts.h"
#include "platform/process.h"
#include "platform/registry_listing.h"
#include "platform/settings_store.h"
#include "platform/system_info.h"
#include "tests/unit/test_support.h"
#include "values/profile_file.h"

namespace wagora::testing {
namespace {

using platform::KeyStroke;

// KeyStroke fields are, in order: character, key code, shift, control and alt. A stroke carries
// either a character or a key code, with the other set to 0.
KeyStroke Char(char32_t c, bool shift = false, bool control = false, bool alt = false) {
  return {c, 0, shift, control, alt};
}
// The key codes in the cases below: 13 for {ENTER} and ~, 9 for Tab, 8 for BS, 37 for LEFT, 112
// for F1 and 123 for F12.
KeyStroke Key(int key, bool shift = false, bool control = false, bool alt = false) {
  return {0, key, shift, control, alt};
}

// +, ^ and % add shift, control and alt to the next character, key or parenthesised group, and
// they nest. Braces hold a key name without regard to case, an escaped sign, or a character with a
// repeat count. CR LF and LF each give Enter, a tab gives Tab, and a count of 0 gives no strokes.
TEST(KeyNotationTest, ReadsCharactersNamesModifiersAndGroups) {
  struct Case {
    const char* text;
    std::vector<KeyStroke> strokes;
  } cases[] = {
      {"ab", {Char('a'), Char('b')}},
      {"あ𠀋", {Char(U'あ'), Char(U'𠀋')}},
      {"{ENTER}~", {Key(13), Key(13)}},
      {"{enter}{Tab}{F12}{bs}", {Key(13), Key(9), Key(123), Key(8)}},
      {"+a^b%c", {Char('a', true), Char('b', false, true), Char('c', false, false, true)}},
      {"^+{F1}", {Key(112, true, true)}},
      {"+(ab)c", {Char('a', true), Char('b', true), Char('c')}},
      {"^(a+(b))", {Char('a', false, true), Char('b', true, true)}},
      {"{+}{^}{%}{~}{(}{)}{{}{}}",
       {Char('+'), Char('^'), Char('%'), Char('~'), Char('('), Char(')'), Char('{'), Char('}')}},
      {"{a 3}", {Char('a'), Char('a'), Char('a')}},
      {"{LEFT 2}", {Key(37), Key(37)}},
      {"{ }", {Char(' ')}},
      {"a\r\nb\nc\td", {Char('a'), Key(13), Char('b'), Key(13), Char('c'), Key(9), Char('d')}},
      {"{a 0}", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    ustring problem;
    const auto strokes = ParseKeyNotation(U(c.text), problem);
    ASSERT_TRUE(strokes) << c.text << ": " << ToUtf8(problem);
    EXPECT_EQ(*strokes, c.strokes) << c.text;
  }
}

// Each refusal returns nullopt and fills in problem. The texts cover unknown names, unclosed or
// stray braces and parentheses, a count that is not a number, counts too large alone or in total,
// an empty brace, and F0 and F17.
TEST(KeyNotationTest, RefusesMalformedTexts) {
  const char* cases[] = {
      "{NOPE}", "{ENTER", "a}",  "(ab", "ab)", "{a x}", "{a 1000000000}", "{a 99999}{a 99999}",
      "{}",     "{F17}",  "{F0}"};
  for (const char* text : cases) {
    ustring problem;
    EXPECT_FALSE(ParseKeyNotation(U(text), problem)) << text;
    EXPECT_FALSE(problem.empty()) << text;
  }
}

// Whitespace separates words. Double or single quotes group text and may sit inside a word. A
// backslash escapes a quote but is kept before any other character, so Windows paths come through
// unchanged. An unclosed quote runs to the end, and an empty line gives no words.
TEST(CommandLineTest, SplitsLikeAShell) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog\t a  ", {"prog", "a"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog 'a \"b\"'", {"prog", "a \"b\""}},
      {"prog x\"y z\"w", {"prog", "xy zw"}},
      {"prog \"\" ''", {"prog", "", ""}},
      {"prog \\\"q", {"prog", "\"q"}},
      {"C:\\dir\\prog.exe a\\b", {"C:\\dir\\prog.exe", "a\\b"}},
      {"prog \"open", {"prog", "open"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SplitCommandLine(c.line), c.words) << c.line;
  }
}

// A PATH of one folder holding the given programs, for as long as the object lives.
class FakePath {
 public:
  // Each program is a shell script made executable with mode 0755 so that a PATH search finds it.
  // PATH is replaced by this one folder and restored in the destructor.
  explicit FakePath(std::initializer_list<const char*> programs) {
    char pattern[] = "/tmp/wagora-path-XXXXXX";
    folder_ = mkdtemp(pattern);
    for (const char* program : programs) {
      const std::string path = folder_ + "/" + program;
      std::ofstream(path) << "#!/bin/sh\n";
      chmod(path.c_str(), 0755);
    }
    saved_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", folder_.c_str(), 1);
  }
  ~FakePath() {
    setenv("PATH", saved_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_;
  std::string saved_;
};

// The name is matched without regard to case, folder or .exe, and mapped to the first installed
// program on the list for its kind; pbrush shares the mspaint list.
TEST(ProcessTest, DesktopProgramsMapToTheFirstInstalledOne) {
  const FakePath path({"mousepad", "xcalc", "kolourpaint"});
  EXPECT_EQ(platform::SubstituteDesktopProgram("notepad.exe"), "mousepad");
  EXPECT_EQ(platform::SubstituteDesktopProgram("NOTEPAD"), "mousepad");
  EXPECT_EQ(platform::SubstituteDesktopProgram("C:\\Windows\\calc.exe"), "xcalc");
  EXPECT_EQ(platform::SubstituteDesktopProgram("mspaint.exe"), "kolourpaint");
  EXPECT_EQ(platform::SubstituteDesktopProgram("pbrush.exe"), "kolourpaint");
  // No file manager on this PATH, and names outside the table stay as they are.
  EXPECT_EQ(platform::SubstituteDesktopProgram("explorer.exe"), "explorer.exe");
  EXPECT_EQ(platform::SubstituteDesktopProgram("notepad2.exe"), "notepad2.exe");
}

// Polls every 10 ms, up to 500 times or about 5 seconds, and gives nullopt if the process has not
// exited by then.
std::optional<int> WaitForExit(int64_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (const auto code = platform::ProcessExitCode(pid)) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

TEST(ProcessTest, StartsProgramsAndReportsTheirExitCodes) {
  auto started = platform::StartProgram({"/bin/sh", "-c", "exit 3"});
  ASSERT_EQ(started.failure, platform::StartFailure::kNone);
  EXPECT_EQ(WaitForExit(started.processId), 3);
  // The code stays readable after it was collected.
  EXPECT_EQ(platform::ProcessExitCode(started.processId), 3);

  // A process killed by signal 9 reports 128 + 9 = 137. sh is given without a path, so it is found
  // through PATH.
  started = platform::StartProgram({"sh", "-c", "kill -9 $$"});
  ASSERT_EQ(started.failure, platform::StartFailure::kNone);
  EXPECT_EQ(WaitForExit(started.processId), 128 + 9);

  started = platform::StartProgram({"sleep", "5"});
  ASSERT_EQ(started.failure, platform::StartFailure::kNone);
  // A program that is still running gives nullopt; it is then killed and waited for so it does not
  // outlive the test.
  EXPECT_EQ(platform::ProcessExitCode(started.processId), std::nullopt);
  kill(static_cast<pid_t>(started.processId), SIGKILL);
  EXPECT_TRUE(WaitForExit(started.processId));
}

// A missing program, an empty word list or an empty name is kNotFound. A file that cannot be run,
// or a folder, is kNotProgram.
TEST(ProcessTest, ClassifiesFailuresToStart) {
  struct Case {
    std::vector<std::string> words;
    platform::StartFailure failure;
  } cases[] = {
      {{"wagora-no-such-program"}, platform::StartFailure::kNotFound},
      {{"/no/such/program"}, platform::StartFailure::kNotFound},
      {{}, platform::StartFailure::kNotFound},
      {{""}, platform::StartFailure::kNotFound},
      {{"/etc/passwd"}, platform::StartFailure::kNotProgram},
      {{"/tmp"}, platform::StartFailure::kNotProgram},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::StartProgram(c.words).failure, c.failure)
        << (c.words.empty() ? "(none)" : c.words[0]);
  }
}

// The test's own process is reported as running. 0, negative ids and ids beyond the pid_t range
// report exit code 0.
TEST(ProcessTest, ProcessesThatAreNotChildren) {
  EXPECT_EQ(platform::ProcessExitCode(getpid()), std::nullopt);  // running
  EXPECT_EQ(platform::ProcessExitCode(0), 0);
  EXPECT_EQ(platform::ProcessExitCode(-5), 0);
  EXPECT_EQ(platform::ProcessExitCode(int64_t{1} << 40), 0);
}

// Names that cannot be variable names, empty or containing "=", give nullopt.
TEST(SystemInfoTest, VersionAndEnvironment) {
  EXPECT_GT(platform::OperatingSystemVersion().major, 0);
  setenv("WAGORA_TEST_VARIABLE", "値", 1);
  EXPECT_EQ(platform::EnvironmentVariable(U("WAGORA_TEST_VARIABLE")), U("値"));
  unsetenv("WAGORA_TEST_VARIABLE");
  EXPECT_EQ(platform::EnvironmentVariable(U("WAGORA_TEST_VARIABLE")), std::nullopt);
  EXPECT_EQ(platform::EnvironmentVariable(U("A=B")), std::nullopt);
  EXPECT_EQ(platform::EnvironmentVariable(U("")), std::nullopt);
}

TEST(FontsTest, FamiliesAreListedOnceInOrderUnderTheirJapaneseNames) {
  const std::vector<ustring>& families = platform::FontFamilies();
  // The strictly increasing order shows the list is both sorted and free of duplicates.
  for (size_t i = 1; i < families.size(); ++i) EXPECT_LT(families[i - 1], families[i]);
  const auto has = [&](const char* name) {
    return std::find(families.begin(), families.end(), U(name)) != families.end();
  };
  // The IPA fonts carry Japanese family names beside their Latin ones.
  EXPECT_FALSE(has("IPAゴシック") && has("IPAGothic"));
}

// A runtime folder of its own for each channel test.
class ChannelFilesTest : public ::testing::Test {
 protected:
  // XDG_RUNTIME_DIR is redirected so that ChannelFolder lies inside this test's own folder.
  ChannelFilesTest() {
    char pattern[] = "/tmp/wagora-runtime-XXXXXX";
    folder_ = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  ~ChannelFilesTest() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

// A channel is three files named WGT_ plus the encoded name: the message, plus Size and Time. The
// name is lower-cased and "/" and "%" become %2F and %25, so "Ab/c%" becomes "ab%2Fc%25".
TEST_F(ChannelFilesTest, RoundTripNamingAndRemoval) {
  // ChannelRecord holds the message bytes, the size and the time, in that order.
  const platform::ChannelRecord sent{EncodeCp932(U("こんにちは")), 11, 4242};
  ASSERT_TRUE(platform::WriteChannel(U("Ab/c%"), sent));
  const std::string folder = platform::ChannelFolder();
  EXPECT_EQ(folder, folder_ + "/wagoto/channels");
  EXPECT_TRUE(std::filesystem::exists(folder + "/WGT_ab%2Fc%25"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/WGT_ab%2Fc%25Size"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/WGT_ab%2Fc%25Time"));

  // Channel names compare without regard to letter case.
  const auto read = platform::ReadChannel(U("AB/C%"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->message, sent.message);
  EXPECT_EQ(read->size, 11u);
  EXPECT_EQ(read->time, 4242u);
  EXPECT_FALSE(platform::ReadChannel(U("other")));

  // Removal deletes all three files and leaves the folder empty.
  platform::RemoveChannel(U("ab/c%"));
  EXPECT_FALSE(platform::ReadChannel(U("ab/c%")));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A 300-character name is stored and read back, and a name one character shorter is a different
// channel.
TEST_F(ChannelFilesTest, LongNamesAndHalfWrittenChannels) {
  const ustring longName(300, u'長');
  ASSERT_TRUE(platform::WriteChannel(longName, {"x", 2, 1}));
  EXPECT_EQ(platform::ReadChannel(longName)->message, "x");
  EXPECT_FALSE(platform::ReadChannel(ustring(299, u'長')));

  // Without its time a channel is being written: it holds nothing yet.
  ASSERT_TRUE(platform::WriteChannel(U("c"), {"y", 2, 7}));
  std::filesystem::remove(platform::ChannelFolder() + "/WGT_cTime");
  EXPECT_FALSE(platform::ReadChannel(U("c")));
}

// Section and key names are trimmed and compared without regard to case. A value is trimmed and
// loses a matching pair of double or single quotes, while an unpaired quote stays. A line without
// "=" is a key with an empty value. Only the first [Main] counts, and keys before any section
// cannot be found.
TEST(ProfileTest, ProfileRules) {
  const ProfileText profile(
      U("top=0\r\n[Main]\r\n Name = 太郎 \r\nQuoted=\"a b\"\r\nSingle='c'\r\nHalf=\"d\r\n"
        "flag\r\nname=second\r\n\r\n [ Other ] \nkey=1\n[main]\nextra=2"));
  struct Case {
    const char* section;
    const char* key;
    std::optional<const char*> value;
  } cases[] = {
      {"Main", "Name", "太郎"},        {"MAIN", "name", "太郎"},      {"Main", "Quoted", "a b"},
      {"Main", "Single", "c"},         {"Main", "Half", "\"d"},       {"Main", "flag", ""},
      {"Other", "key", "1"},           {" Other ", " key ", "1"},     {"Main", "key", std::nullopt},
      {"main", "extra", std::nullopt}, {"None", "key", std::nullopt}, {"", "top", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto value = profile.Value(U(c.section), U(c.key));
    if (c.value) {
      EXPECT_EQ(value, U(*c.value)) << c.section << "/" << c.key;
    } else {
      EXPECT_EQ(value, std::nullopt) << c.section << "/" << c.key;
    }
  }
}

// The encoding is told by the byte order mark: UTF-8 or UTF-16 little endian with a mark, code
// page 932 without one. A longer value is cut to kMaxProfileValue characters, and a missing or
// empty path gives nullopt.
TEST(ProfileTest, FileEncodingsAndTheLengthLimit) {
  char pattern[] = "/tmp/wagora-profile-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    return FromUtf8(folder + "/" + name);
  };
  const ustring sjis = write("sjis.ini", EncodeCp932(U("[節]\r\n鍵=値\r\n")));
  EXPECT_EQ(ReadProfileValue(sjis, U("節"), U("鍵")), U("値"));
  const ustring utf8 = write("utf8.ini", "\xEF\xBB\xBF[s]\nk=値\n");
  EXPECT_EQ(ReadProfileValue(utf8, U("s"), U("k")), U("値"));
  // The length 16 is given explicitly because the bytes hold NULs.
  const ustring utf16 = write("utf16.ini", std::string("\xFF\xFE[\0s\0]\0\n\0k\0=\0v\0", 16));
  EXPECT_EQ(ReadProfileValue(utf16, U("s"), U("k")), U("v"));
  const ustring long_ = write("long.ini", "[s]\nk=" + std::string(300, 'x') + "\n");
  EXPECT_EQ(ReadProfileValue(long_, U("s"), U("k"))->size(), kMaxProfileValue);
  EXPECT_EQ(ReadProfileValue(U("/no/such.ini"), U("s"), U("k")), std::nullopt);
  EXPECT_EQ(ReadProfileValue(U(""), U("s"), U("k")), std::nullopt);
  std::filesystem::remove_all(folder);
}

// Text joins the lines with the given separator and ends every line with it. A replaced key takes
// the spelling passed in, trimmed; a new key goes after the section's last entry, before its blank
// line; a new section goes at the end; removing a section also removes its blank line.
TEST(ProfileTest, ChangesKeepEveryOtherLine) {
  const char* original = "; note\r\n[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=9\r\n";
  struct Case {
    const char* name;
    void (*change)(ProfileText&);
    const char* expected;
  } cases[] = {
      {"replace, names without regard to case",
       [](ProfileText& p) { p.SetValue(U("a"), U(" K "), U("5")); },
       "; note|[A]|K=5|j=2||[B]|x=9|"},
      {"new key after the section's last entry",
       [](ProfileText& p) { p.SetValue(U("A"), U("n"), U("v")); },
       "; note|[A]|k=1|j=2|n=v||[B]|x=9|"},
      {"new section at the end", [](ProfileText& p) { p.SetValue(U("C"), U("c"), U("")); },
       "; note|[A]|k=1|j=2||[B]|x=9|[C]|c=|"},
      {"remove a key", [](ProfileText& p) { EXPECT_TRUE(p.RemoveKey(U("A"), U("k"))); },
       "; note|[A]|j=2||[B]|x=9|"},
      {"remove a missing key", [](ProfileText& p) { EXPECT_FALSE(p.RemoveKey(U("B"), U("k"))); },
       "; note|[A]|k=1|j=2||[B]|x=9|"},
      {"remove a section", [](ProfileText& p) { EXPECT_TRUE(p.RemoveSection(U("A"))); },
       "; note|[B]|x=9|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileText profile(U(original));
    c.change(profile);
    EXPECT_EQ(ToUtf8(profile.Text(u"|")), c.expected);
  }
}

TEST(ProfileTest, WritesKeepTheFileEncodingAndLineEnds) {
  char pattern[] = "/tmp/wagora-profile-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  auto path = [&](const char* name) { return folder + "/" + name; };
  auto bytesOf = [&](const char* name) {
    std::string bytes;
    EXPECT_EQ(platform::ReadRegularFile(path(name), bytes), 0) << name;
    return bytes;
  };
  // An existing UTF-8 file keeps its byte order mark and its LF line ends when a value is added.
  std::ofstream(path("utf8.ini"), std::ios::binary) << "\xEF\xBB\xBF[s]\nk=1\n";
  ASSERT_TRUE(WriteProfileValue(FromUtf8(path("utf8.ini")), U("s"), U("鍵"), U("値")));
  EXPECT_EQ(bytesOf("utf8.ini"), "\xEF\xBB\xBF[s]\nk=1\n鍵=値\n");

  // A new file is code page 932 with CR LF.
  ASSERT_TRUE(WriteProfileValue(FromUtf8(path("new.ini")), U("節"), U("k"), U("あ")));
  EXPECT_EQ(bytesOf("new.ini"), EncodeCp932(U("[節]\r\nk=あ\r\n")));
  ASSERT_TRUE(RemoveProfileSection(FromUtf8(path("new.ini")), U("節")));
  EXPECT_EQ(bytesOf("new.ini"), "");

  // Removing from a file that does not exist succeeds and creates nothing; a missing folder or a
  // read-only file fails and leaves the file as it was.
  EXPECT_TRUE(WriteProfileValue(FromUtf8(path("none.ini")), U("s"), U("k"), std::nullopt));
  EXPECT_FALSE(platform::StatusOf(path("none.ini")).exists);
  EXPECT_FALSE(WriteProfileValue(FromUtf8(path("no/dir.ini")), U("s"), U("k"), U("v")));
  std::ofstream(path("ro.ini"), std::ios::binary) << "[s]\nk=1\n";
  chmod(path("ro.ini").c_str(), 0444);
  if (access(path("ro.ini").c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_FALSE(WriteProfileValue(FromUtf8(path("ro.ini")), U("s"), U("k"), U("2")));
    EXPECT_EQ(bytesOf("ro.ini"), "[s]\nk=1\n");
  }
  std::filesystem::remove_all(folder);
}

class RegistryListingTest : public EngineTest {};

// Writing a value creates every key on its path, so writing under A\deep also creates A. "a" and
// "A" are the same key and are listed once, as A.
TEST_F(RegistryListingTest, SubkeysAndValues) {
  ASSERT_TRUE(platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Software\\b"), U("x"), U("1")));
  ASSERT_TRUE(
      platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Software\\A\\deep"), U(""), U("")));
  ASSERT_TRUE(platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Software\\a"), U("z"), U("2")));
  ASSERT_TRUE(platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Software\\a"), U(""), U("3")));
  ASSERT_TRUE(platform::WriteRegistryValue(U("HKEY_CURRENT_USER\\Softwarez"), U("q"), U("4")));

  // Only direct children are listed, and a trailing backslash and letter case in the path are
  // ignored. Softwarez is a sibling of Software, not a child, and Soft is not a key, so it gives
  // nullopt.
  EXPECT_EQ(platform::RegistrySubkeys(U("HKEY_CURRENT_USER\\Software")),
            (std::vector<ustring>{U("A"), U("b")}));
  EXPECT_EQ(platform::RegistrySubkeys(U("hkey_current_user\\software\\")),
            (std::vector<ustring>{U("A"), U("b")}));
  EXPECT_EQ(platform::RegistrySubkeys(U("HKEY_CURRENT_USER")),
            (std::vector<ustring>{U("Software"), U("Softwarez")}));
  // The value names of A are z and the empty default name, in that order.
  EXPECT_EQ(platform::RegistryValueNames(U("HKEY_CURRENT_USER\\Software\\A")),
            (std::vector<ustring>{U("z"), U("")}));
  EXPECT_EQ(platform::RegistrySubkeys(U("HKEY_CURRENT_USER\\Software\\A\\deep")),
            std::vector<ustring>{});
  EXPECT_EQ(platform::RegistrySubkeys(U("HKEY_CURRENT_USER\\Soft")), std::nullopt);
  EXPECT_EQ(platform::RegistryValueNames(U("HKEY_CURRENT_USER\\None")), std::nullopt);
  // A root key with nothing under it gives an empty list, not nullopt.
  EXPECT_EQ(platform::RegistrySubkeys(U("HKEY_USERS")), std::vector<ustring>{});
}

}  // namespace
}  // namespace wagora::testing
