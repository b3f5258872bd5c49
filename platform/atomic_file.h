// Files replaced whole: the new content is written beside its final name and put in place in one
// step, so that no reader ever sees half a file and no failure leaves one behind.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace wagora::platform {

// The new content of one file. Where the file system allows it, the content is written to a file
// that has no name at all until Commit (Linux's unnamed temporary files), so that nothing is left
// over however the process ends. Elsewhere it is a hidden file of this process's own naming beside
// the target; a SIGTERM, SIGINT or SIGHUP removes it before the process ends, and the first write
// of a later process into that folder removes those whose process is gone (after kill -9).
class AtomicFile {
 public:
  // The content that will replace `name` in the folder `folderFd` (AT_FDCWD for the current
  // folder). A file that is replaced keeps its permissions unless `keepPermissions` is false; a
  // new one gets `mode` reduced by the umask. Check Valid() before writing.
  AtomicFile(int folderFd, std::string name, mode_t mode = 0644, bool keepPermissions = true);
  // The same for a path, relative to the current folder or absolute.
  explicit AtomicFile(const std::string& path, mode_t mode = 0644);
  ~AtomicFile();  // discards the content unless it was committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Valid() const { return fd_ >= 0; }
  // The errno value of the first failure; 0 while there was none.
  int Error() const { return error_; }
  // The descriptor to write the content to (for calls such as futimens).
  int Fd() const { return fd_; }

  // Appends bytes; false (with Error set) when the write fails.
  bool Write(std::string_view bytes);
  // Marks the content as failed, so that Commit refuses it (with `error`, an errno value).
  void Fail(int error);
  // Puts the content in place of the target; `sync` first makes it durable. Answers 0 or the errno
  // value; after a failure the old file is untouched and nothing of the new content remains.
  int Commit(bool sync = true);
  // Drops the content now; nothing of it remains.
  void Discard();

 private:
  void Open(mode_t mode, bool keepPermissions);

  int folderFd_ = -1;  // owned: a duplicate, or opened from the path
  std::string name_;
  std::string temporaryName_;  // empty for an unnamed file
  int fd_ = -1;
  int slot_ = -1;  // the entry of the named temporary file in the list cleaned up on signals
  int error_ = 0;
  bool done_ = false;
};

// Replaces a file with exactly these bytes through an AtomicFile (made durable first when `sync`).
// False with errno set on failure (the old file, if any, is then untouched).
bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                         bool sync = true);

// Puts something other than a file in place of `name` in `folderFd`: `make` creates it (a link, a
// hard link) under the temporary name it is given in that folder and answers 0 or an errno value;
// it is then renamed over `name`. Answers 0 or the errno value; nothing is left on failure.
int ReplaceAtomically(int folderFd, const std::string& name,
                      const std::function<int(int folderFd, const char* temporaryName)>& make);

}  // namespace wagora::platform
