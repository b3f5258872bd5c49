// Folders of archive work: descriptors opened step by step without following links, and the check
// that a link stays inside the unpacking folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wagora::platform {

// A file descriptor closed when the object goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; false (errno set) when the close reports a failure, as a delayed write error.
  bool Close();

 private:
  int fd_ = -1;
};

// Opens the folders below one root. No step is ever followed through a link: a link where a
// folder is expected fails with ELOOP, a file there with ENOTDIR.
class StepFolders {
 public:
  explicit StepFolders(int rootFd) : rootFd_(rootFd) {}

  // The folder of steps [0, count) below the root (the root itself for 0), made when missing and
  // `create` is set. Invalid with errno set on failure.
  UniqueFd Open(const std::vector<std::string>& steps, size_t count, bool create);

 private:
  int rootFd_;
  // The last folder opened: entries of one folder usually come together.
  std::string cachedPath_;
  UniqueFd cached_;
};

// Makes a folder and every missing folder above it (following links the user placed on the way).
// The folders it made are added to `made`, outermost first.
bool MakeTargetFolder(const std::string& path, std::vector<std::string>& made);

// Whether a link at `linkSteps` below the root whose text is `target` leads to a place inside the
// root when followed through what the folder holds now: links already there are followed, names
// that do not exist yet are taken as written. An absolute target is outside.
bool LinkStaysInside(int rootFd, const std::vector<std::string>& linkSteps,
                     std::string_view target);

}  // namespace wagora::platform
