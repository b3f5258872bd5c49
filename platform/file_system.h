// The file system as the file commands and functions see it: status, listings, whole-file reads
// and writes that never leave a half-written file, copies, moves, removal and mount points.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace wagora::platform {

// What the file system tells about one name. Type, size and time follow a symbolic link; `isLink`
// says whether the name itself is one.
struct PathStatus {
  bool exists = false;
  bool isFolder = false;
  bool isFile = false;  // a regular file
  bool isLink = false;
  bool readOnly = false;  // no write permission for this process, or the owner's write bit off
  int64_t size = 0;
  std::time_t modified = 0;
  long modifiedNanoseconds = 0;
  int error = 0;  // why the name could not be examined, when it does not exist
};
PathStatus StatusOf(const std::string& path);

// One entry of a folder listing.
struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a folder, or a link to one
};

// The entries of a folder without "." and "..", ordered by their names compared in upper case
// (then exactly), so that listings are the same on every run. Answers 0 or the errno value.
int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// Reads a whole regular file. EISDIR for a folder, EFBIG when it holds more than `limit` bytes.
int ReadWholeFile(const std::string& path, std::string& bytes, size_t limit);

// Reads a whole regular file of any size. Anything else is refused: a folder with EISDIR, a device,
// pipe or socket with EINVAL.
int ReadRegularFile(const std::string& path, std::string& bytes);

// Replaces a file with exactly these bytes through a temporary file renamed over it; a link is
// written through to the file it names. A read-only file is refused with EACCES, as is a name
// that is empty (ENOENT). Answers 0 or the errno value; on failure the old file is untouched.
int WriteWholeFile(const std::string& path, std::string_view bytes);

// Appends bytes at the end of a file, creating it when missing. A failed append is cut back to
// the old length, so that the file never ends in half of the new bytes.
int AppendToFile(const std::string& path, std::string_view bytes);

// Copies one file through a temporary file in the target's folder, keeping the permissions and the
// modification time. Copying a file onto itself is refused (EEXIST) instead of emptying it.
int CopyFileKeepingTime(const std::string& from, const std::string& to);

// Copies a file, or a folder with everything in it (merged into an existing folder). A folder is
// never copied into itself or one of its own sub-folders (EINVAL). Links are copied as links.
int CopyItem(const std::string& from, const std::string& to);

// Moves a file or a folder: renamed when possible, otherwise copied and then removed (another
// file system, or a folder merged into an existing one).
int MoveItem(const std::string& from, const std::string& to);

// Renames without replacing anything that already has the new name (EEXIST).
int RenameItem(const std::string& from, const std::string& to);

// Removes a file or a link, or a folder with everything in it; links are never followed.
int RemoveItem(const std::string& path);
int RemoveFile(const std::string& path);
int RemoveEmptyFolder(const std::string& path);

// Creates one folder (its parent must exist), or every missing folder of a path.
int MakeFolder(const std::string& path);
int MakeAllFolders(const std::string& path);

// Marks a file as a program its owner may start (a launcher file of the desktop, for example).
int SetExecutable(const std::string& path);
// Whether a regular file may be started as a program.
bool IsProgramFile(const std::string& path);

// Makes a file read-only (every write bit off) or writable again (the owner's write bit on).
int SetReadOnly(const std::string& path, bool readOnly);

// The current folder, ending in "/".
std::string CurrentFolder();
// Makes `path` the current folder. Answers 0 or the errno value.
int SetCurrentFolder(const std::string& path);

// Rewrites a file under a lock on its folder: `change` receives the current content (nothing
// when the file does not exist) and answers the new content, or nothing to leave the file as it
// is. Two processes updating files of one folder this way never lose each other's changes.
// Answers 0, or the errno value when the file exists but cannot be read or written, or the new
// content cannot be written.
using FileChange = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
int UpdateFileLocked(const std::string& path, const FileChange& change);

// The path with every link and "." or ".." resolved, as far as the path exists (the missing rest
// kept as written); the path itself when nothing can be resolved.
std::string CanonicalPath(const std::string& path);

// The mount points of real file systems, "/" first, each ending in "/".
std::vector<std::string> MountPoints();

// A short description of a failure, in the language of the runtime's messages.
ustring DescribeFileError(int error);

}  // namespace wagora::platform
