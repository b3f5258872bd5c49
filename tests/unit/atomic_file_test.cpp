// Files replaced whole: content appears only on commit, failures leave the old file, and the
// temporary files of processes that are gone (and only those) are cleaned up.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wagora {
namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

// Each test gets its own fresh folder under /tmp, removed with everything in it afterwards, so
// Names() sees only what the test and AtomicFile left there.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wagora-atomic-XXXXXX";
    // mkdtemp replaces the six X's in place and creates the folder; on a null return the ASSERT
    // ends SetUp before folder_ is set.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte in binary mode so nothing is translated; a missing file gives an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so sorting makes the equality checks against
    // expected vectors independent of it.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
};

TEST_F(AtomicFileTest, ContentAppearsOnlyWhenCommitted) {
  Write(Path("a.txt"), "old");
  // The mode is set before the replacement so the test can check that it survives the commit.
  chmod(Path("a.txt").c_str(), 0600);
  {
    AtomicFile file(Path("a.txt"));
    ASSERT_TRUE(file.Valid());
    EXPECT_TRUE(file.Write("new "));
    EXPECT_TRUE(file.Write("content"));
    // Until Commit, the written bytes are not visible at the path.
    EXPECT_EQ(Read(Path("a.txt")), "old");
    EXPECT_EQ(file.Commit(), 0);
  }
  EXPECT_EQ(Read(Path("a.txt")), "new content");
  struct stat info {};
  ASSERT_EQ(stat(Path("a.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);  // a replaced file keeps its permissions
  // Only a.txt remains, so the file that held the new content is not left behind in the folder.
  EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(AtomicFileTest, FailuresAndDiscardsLeaveNothing) {
  Write(Path("kept.txt"), "kept");
  {
    AtomicFile discarded(Path("kept.txt"));
    discarded.Write("half");
  }  // gone without a commit
  {
    AtomicFile failed(Path("kept.txt"));
    failed.Write("half");
    // After Fail records an error, Commit reports that error instead of replacing the file.
    failed.Fail(EIO);
    EXPECT_EQ(failed.Commit(), EIO);
  }
  {
    AtomicFile fresh(Path("new.txt"));
    fresh.Write("x");
    fresh.Discard();
    // After Discard, Commit returns nonzero and new.txt is never created.
    EXPECT_NE(fresh.Commit(), 0);
  }
  EXPECT_EQ(Read(Path("kept.txt")), "kept");
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
  // A folder where the file should be, and a folder that does not exist.
  fs::create_directory(Path("folder"));
  // The error is readable straight after construction, without any Write or Commit.
  EXPECT_EQ(AtomicFile(Path("folder")).Error(), EISDIR);
  EXPECT_EQ(AtomicFile(Path("missing/a.txt")).Error(), ENOENT);
}

TEST_F(AtomicFileTest, LinksAreReplacedInOneStep) {
  Write(Path("link"), "a file first");
  const int folder = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // The callback gets the folder descriptor and a name to create, and returns 0 or an errno; here
  // it makes a symlink that then takes the place of the regular file.
  const int error = platform::ReplaceAtomically(folder, "link", [](int fd, const char* name) {
    return symlinkat("target", fd, name) == 0 ? 0 : errno;
  });
  close(folder);
  EXPECT_EQ(error, 0);
  // read_symlink succeeds only if link is now a symbolic link.
  EXPECT_EQ(fs::read_symlink(Path("link")), "target");
  EXPECT_EQ(Names(), std::vector<std::string>{"link"});
}

TEST_F(AtomicFileTest, TemporaryFilesOfProcessesThatAreGoneAreRemoved) {
  // The child exits at once and is reaped, so its pid is that of a process that has ended.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  // The parent of this test process stands for a writer that is still running.
  const std::string live = std::to_string(getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  // Only names of the form .wagoto-<pid>-<digits>.tmp whose pid has ended are expected to go; each
  // other case changes one part of that form.
  const std::vector<Case> cases = {
      {".wagoto-" + dead + "-0.tmp", true},   {".wagoto-" + dead + "-17.tmp", true},
      {".wagoto-" + live + "-0.tmp", false},  // its writer still runs
      {".wagoto-" + dead + "-x.tmp", false},  // not a name of ours
      {".wagoto-" + dead + ".tmp", false},    {"wagoto-" + dead + "-0.tmp", false},
      {".wagoto-" + dead + "-0.tmpx", false}, {".wagoto-abcdef", false},
  };
  for (const Case& c : cases) Write(Path(c.name), "left over");
  // Creating and committing a file in the folder is what triggers the cleanup checked below.
  AtomicFile file(Path("a.txt"));
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(file.Commit(), 0);
  for (const Case& c : cases) EXPECT_EQ(!fs::exists(Path(c.name)), c.removed) << c.name;
}

}  // namespace
}  // namespace wagora
