// Files and folders: wildcard patterns, byte-size texts, the file system layer, the trash, the
// clipboard form of コピー, the file forms of 作れ and the protection of file commands.
#include "commands/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/files_common.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "prepare/prepare.h"
#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Writes the bytes in binary mode and replaces any earlier content. The temporary stream closes at
// the end of the statement, so the file is complete before the next line reads it.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A folder of its own for each test, removed afterwards.
class FilesTest : public EngineTest {
 protected:
  // mkdtemp fills in the XXXXXX of the array itself and creates the folder. root copies the text
  // out before the array goes out of scope.
  FilesTest() {
    char pattern[] = "/tmp/wagora-files-XXXXXX";
    root = mkdtemp(pattern);
  }
  // Owner permissions are added back first, so remove_all can enter anything a test left
  // read-only. The error_code overloads keep the destructor from throwing.
  ~FilesTest() override {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }
  std::string root;
};

TEST(WildcardTest, ListingAndSearchStyles) {
  // Each row gives a name, a pattern, the style and the expected answer. The row with thirty
  // characters and seven stars leaves many ways to place each '*', and it must still answer no,
  // because the name has no 'c'.
  struct Case {
    const char* name;
    const char* pattern;
    WildcardStyle style;
    bool matches;
  } cases[] = {
      {"a.txt", "*.txt", WildcardStyle::kListing, true},
      {"a.txtx", "*.txt", WildcardStyle::kListing, false},
      {"readme", "*.*", WildcardStyle::kListing, false},  // a listing's "*.*" needs a dot
      {"readme", "*.*", WildcardStyle::kSearch, true},    // a search's "*.*" is everything
      {"d1.log", "d#.*", WildcardStyle::kListing, true},
      {"dx.log", "d#.*", WildcardStyle::kListing, false},
      {"d1.log", "d#.*", WildcardStyle::kSearch, false},  // "#" is a plain character there
      {"b1", "[a-c]?", WildcardStyle::kListing, true},
      {"d1", "[!a-c]?", WildcardStyle::kListing, true},
      {"b1", "[!a-c]?", WildcardStyle::kListing, false},
      {"[x", "[x", WildcardStyle::kListing, true},  // an unclosed list stands for itself
      {"abcabd", "*abd", WildcardStyle::kListing, true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", WildcardStyle::kListing, false},
      {"readme", "*.", WildcardStyle::kSearch, true},
      {"a.txt", "*.", WildcardStyle::kSearch, false},
      {"", "*", WildcardStyle::kListing, true},
      {"a", "", WildcardStyle::kListing, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(U(c.name), U(c.pattern), c.style), c.matches)
        << c.name << " / " << c.pattern;
  }
}

TEST(ByteSizeTest, ThreeSignificantDigitsCut) {
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 バイト"},
      {1023, "1023 バイト"},
      {1024, "1.00 KB"},
      {1535, "1.49 KB"},
      {10 * 1024, "10.0 KB"},
      {1000 * 1024, "0.97 MB"},
      {int64_t{1} << 30, "1.00 GB"},
      {INT64_MAX, "7.99 EB"},
      {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUtf8(ByteSizeText(c.bytes)), c.text) << c.bytes;
}

TEST_F(FilesTest, WritesReplaceWholeFilesAndRespectReadOnly) {
  const std::string file = root + "/a.txt";
  ASSERT_EQ(platform::WriteWholeFile(file, "first version"), 0);
  // "2nd" is shorter than the first text, so any leftover tail from writing in place without
  // truncating would show in the next check.
  ASSERT_EQ(platform::WriteWholeFile(file, "2nd"), 0);
  EXPECT_EQ(Slurp(file), "2nd");

  // A link is written through: the link stays, its file changes.
  const std::string link = root + "/link.txt";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  ASSERT_EQ(platform::WriteWholeFile(link, "through"), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(file), "through");

  // While the file is read-only, both whole writes and appends fail with EACCES and leave the
  // content "through" as it was.
  ASSERT_EQ(platform::SetReadOnly(file, true), 0);
  EXPECT_TRUE(platform::StatusOf(file).readOnly);
  EXPECT_EQ(platform::WriteWholeFile(file, "lost"), EACCES);
  EXPECT_EQ(platform::AppendToFile(file, "lost"), EACCES);
  EXPECT_EQ(Slurp(file), "through");
  ASSERT_EQ(platform::SetReadOnly(file, false), 0);

  // A folder gives EISDIR, while a missing parent folder and an empty path both give ENOENT.
  EXPECT_EQ(platform::WriteWholeFile(root, "x"), EISDIR);
  EXPECT_EQ(platform::WriteWholeFile(root + "/none/a.txt", "x"), ENOENT);
  EXPECT_EQ(platform::WriteWholeFile("", "x"), ENOENT);
  // No temporary file is left behind by any of this.
  for (const auto& entry : fs::directory_iterator(root)) {
    // rfind with position 0 is a starts-with test. Any entry whose name begins with ".wagoto-"
    // counts as a temporary file left behind.
    EXPECT_EQ(entry.path().filename().string().rfind(".wagoto-", 0), std::string::npos);
  }
}

TEST_F(FilesTest, ReadsAreLimited) {
  const std::string file = root + "/big.bin";
  Put(file, std::string(100, 'x'));
  std::string bytes;
  // A file of exactly the limit is read. One byte over gives EFBIG and leaves bytes emptied rather
  // than partly filled.
  EXPECT_EQ(platform::ReadWholeFile(file, bytes, 100), 0);
  EXPECT_EQ(bytes.size(), 100u);
  EXPECT_EQ(platform::ReadWholeFile(file, bytes, 99), EFBIG);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(platform::ReadWholeFile(root, bytes, 100), EISDIR);
  EXPECT_EQ(platform::ReadWholeFile(root + "/none", bytes, 100), ENOENT);
  // A pipe without a writer is refused instead of waited for, when read and when copied.
  const std::string pipe = root + "/pipe";
  // Opening a FIFO that has no writer would block. The read and the copy must both answer EINVAL
  // instead, and the copy must create no file.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  EXPECT_EQ(platform::ReadWholeFile(pipe, bytes, 100), EINVAL);
  EXPECT_EQ(platform::CopyFileKeepingTime(pipe, root + "/copy"), EINVAL);
  EXPECT_FALSE(fs::exists(root + "/copy"));
}

TEST_F(FilesTest, CopiesKeepTimesAndNeverEmptyTheirSource) {
  const std::string a = root + "/a.txt";
  Put(a, "content");
  // utimensat takes the access time first and the modification time second. The copy must keep
  // both the seconds and the 500 nanoseconds of the modification time.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 500}};
  ASSERT_EQ(utimensat(AT_FDCWD, a.c_str(), old, 0), 0);
  ASSERT_EQ(platform::CopyFileKeepingTime(a, root + "/b.txt"), 0);
  const platform::PathStatus copy = platform::StatusOf(root + "/b.txt");
  EXPECT_EQ(copy.modified, 1000000000);
  EXPECT_EQ(copy.modifiedNanoseconds, 500);
  // A copy onto the source itself gives EEXIST, even when the path is spelled through "/./". The
  // content check afterwards shows the source was not truncated along the way.
  EXPECT_EQ(platform::CopyFileKeepingTime(a, a), EEXIST);
  EXPECT_EQ(platform::CopyItem(a, root + "/./a.txt"), EEXIST);
  EXPECT_EQ(Slurp(a), "content");

  // A folder never goes into itself; a copy into an existing folder merges.
  fs::create_directories(root + "/tree/sub");
  Put(root + "/tree/sub/x.txt", "x");
  // Copying a folder into its own subfolder gives EINVAL before anything is created.
  EXPECT_EQ(platform::CopyItem(root + "/tree", root + "/tree/sub/again"), EINVAL);
  EXPECT_FALSE(fs::exists(root + "/tree/sub/again"));
  fs::create_directories(root + "/other/sub");
  Put(root + "/other/sub/y.txt", "y");
  // The move goes into a folder that already exists. Afterwards both sub folders hold their files,
  // so the trees were merged and the source is gone.
  ASSERT_EQ(platform::MoveItem(root + "/tree", root + "/other"), 0);
  EXPECT_TRUE(fs::exists(root + "/other/sub/x.txt"));
  EXPECT_TRUE(fs::exists(root + "/other/sub/y.txt"));
  EXPECT_FALSE(fs::exists(root + "/tree"));

  // A rename never replaces an existing file: it gives EEXIST and leaves b.txt's content as it
  // was.
  EXPECT_EQ(platform::RenameItem(a, root + "/b.txt"), EEXIST);
  EXPECT_EQ(Slurp(root + "/b.txt"), "content");
  EXPECT_EQ(platform::RenameItem(a, root + "/c.txt"), 0);
}

TEST_F(FilesTest, AppendsAddAtTheEnd) {
  const std::string file = root + "/log.txt";
  // The file does not exist yet, so the first append creates it.
  ASSERT_EQ(platform::AppendToFile(file, "a"), 0);
  ASSERT_EQ(platform::AppendToFile(file, "b"), 0);
  EXPECT_EQ(Slurp(file), "ab");
  EXPECT_EQ(platform::AppendToFile(root, "x"), EISDIR);
}

TEST_F(FilesTest, TrashKeepsTheFileAndItsOrigin) {
  // The trash of this test lives beside its files, on the same file system.
  const std::string data = root + "/data";
  // Setting XDG_DATA_HOME with overwrite puts the trash at data/Trash, with files/ and info/
  // subfolders. Its .trashinfo entry records the original location as "Path=".
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const std::string file = root + "/gone.txt";
  Put(file, "keep me");
  ASSERT_EQ(platform::MoveToTrash(file), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Slurp(data + "/Trash/files/gone.txt"), "keep me");
  EXPECT_NE(Slurp(data + "/Trash/info/gone.txt.trashinfo").find("Path=" + file), std::string::npos);
  EXPECT_EQ(platform::MoveToTrash(root + "/none"), ENOENT);

  // The delete without すぐ goes the same way.
  Put(root + "/b.txt", "b");
  // The script command must use the same trash and show no message box.
  RunScript("「" + root + "/b.txt」を削除");
  EXPECT_FALSE(fs::exists(root + "/b.txt"));
  EXPECT_TRUE(fs::exists(data + "/Trash/files/b.txt"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FilesTest, CopyWithoutTargetFillsTheClipboard) {
  // With no target, コピー puts its text on the clipboard.
  RunScript("「クリップ」をコピー");
  EXPECT_EQ(ToUtf8(ui.ClipboardText()), "クリップ");
}

TEST_F(FilesTest, ProtectedFileCommandsDoNothing) {
  // With this Secure value set, the test expects each of the three commands (save, immediate
  // delete, copy) to leave the files alone. Each one shows exactly one box beginning with the
  // protection message.
  ASSERT_TRUE(platform::WriteRegistryValue(u"HKEY_CURRENT_USER\\Software\\Wagoto\\Secure", u"Key",
                                           u"1125"));
  Put(root + "/a.txt", "a");
  RunScript("「x」を「" + root + "/a.txt」へ保存\n「" + root + "/a.txt」をすぐ削除\n「" + root +
            "/a.txt」を「" + root + "/b.txt」へコピー");
  EXPECT_EQ(Slurp(root + "/a.txt"), "a");
  EXPECT_FALSE(fs::exists(root + "/b.txt"));
  ASSERT_EQ(ui.boxes.size(), 3u);
  for (const std::string& box : ui.boxes) EXPECT_EQ(box.rfind("保護機能が有効です。", 0), 0u);
}

class CreateFormsTest : public FilesTest {
 protected:
  // Classifies the statement and makes it the engine's current statement before handing it to
  // CreateFileForms. The result is false for statements that are not file forms, such as lists and
  // buttons.
  bool Create(const std::string& statement) {
    StatementRecord record = Classify(U(statement));
    engine.CurrentStatement = record;
    return CreateFileForms(record);
  }
};

TEST_F(CreateFormsTest, Folders) {
  EXPECT_TRUE(Create("フォルダ「" + root + "/new」を作れ"));
  EXPECT_TRUE(fs::is_directory(root + "/new"));
  EXPECT_TRUE(ui.boxes.empty());
  // An existing folder and a nested path whose parent is missing are still handled (true), but
  // each shows a box with the message, CRLF and the path. The nested folder is not created, so
  // only one level is ever made.
  EXPECT_TRUE(Create("フォルダ「" + root + "/new」を作れ"));  // already there
  EXPECT_TRUE(Create("フォルダ「" + root + "/a/b」を作れ"));  // one level only
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].rfind("フォルダ名が正しくありません。\r\n" + root + "/new\r\n", 0), 0u);
  EXPECT_EQ(ui.boxes[1].rfind("フォルダ名が正しくありません。\r\n" + root + "/a/b\r\n", 0), 0u);
  EXPECT_FALSE(fs::exists(root + "/a"));
  EXPECT_FALSE(Create("フォルダリスト「x」を作れ"));
  EXPECT_FALSE(Create("ボタン「x」を作れ"));
  EXPECT_TRUE(Create("自己解凍書庫「x」を作れ"));
}

TEST_F(CreateFormsTest, ShortcutsAreDesktopEntries) {
  const std::string target = root + "/my tool";
  Put(target, "#!/bin/sh\n");
  // Mode 0755 makes the target a program. Its Exec line then runs the quoted path directly, and
  // the "%" of the arguments is doubled to "%%".
  chmod(target.c_str(), 0755);
  EXPECT_TRUE(
      Create("「" + target + "」のショートカット「" + root + "/link.lnk」を「-v 50%」で作れ"));
  const std::string entry = Slurp(root + "/link.desktop");
  // The ".lnk" name is written as "link.desktop" with Name "link". Path is the target's folder
  // with a trailing slash, and Icon is the target's file name.
  EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=link\n"), std::string::npos);
  EXPECT_NE(entry.find("Exec=\"" + target + "\" -v 50%%\n"), std::string::npos);
  EXPECT_NE(entry.find("Path=" + root + "/\n"), std::string::npos);
  EXPECT_NE(entry.find("Icon=my tool\n"), std::string::npos);
  EXPECT_TRUE(platform::IsProgramFile(root + "/link.desktop"));

  // A document opens with its application; a name without ".lnk" gets the entry's extension.
  Put(root + "/doc.txt", "d");
  // A file that is not a program opens through xdg-open. A name without ".lnk" simply gets
  // ".desktop" appended.
  EXPECT_TRUE(Create("「" + root + "/doc.txt」のショートカット「" + root + "/doc」を作れ"));
  EXPECT_NE(Slurp(root + "/doc.desktop").find("Exec=xdg-open " + root + "/doc.txt\n"),
            std::string::npos);

  // An empty target still counts as handled but shows exactly one failure box.
  EXPECT_TRUE(Create("「」のショートカット「" + root + "/empty」を作れ"));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].rfind("ショートカットを作成できませんでした。", 0), 0u);
}

}  // namespace
}  // namespace wagora::testing
