// Folders of archive work on Linux: openat without following links, link checks.
#include "platform/archive_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "base/archive_names.h"

namespace wagora::platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

// Release comes first so that the destructor never closes the number again, even when close fails.
bool UniqueFd::Close() {
  if (fd_ < 0) return true;
  const int fd = Release();
  return close(fd) == 0;
}

namespace {

// Opens one folder step below `parentFd`; never follows a link.
int OpenStep(int parentFd, const std::string& step, bool create) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(parentFd, step.c_str(), flags);
  // A folder is made only when the step is missing; EEXIST is accepted because another process may
  // have made it meanwhile, and the second openat still refuses a link.
  if (fd < 0 && errno == ENOENT && create) {
    if (mkdirat(parentFd, step.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    fd = openat(parentFd, step.c_str(), flags);
  }
  // Either errno can come from a link or from a non-folder, so lstat decides; callers report ELOOP
  // as writing through a link.
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR)) {
    struct stat info {};
    const bool isLink =
        fstatat(parentFd, step.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    errno = isLink ? ELOOP : ENOTDIR;
  }
  return fd;
}

}  // namespace

UniqueFd StepFolders::Open(const std::vector<std::string>& steps, size_t count, bool create) {
  // The root is duplicated so that the caller may close what it gets while rootFd_ stays open.
  if (count == 0) return UniqueFd(fcntl(rootFd_, F_DUPFD_CLOEXEC, 0));
  const std::string path = JoinSteps(steps, count);
  if (cached_.Valid() && path == cachedPath_) {
    return UniqueFd(fcntl(cached_.Get(), F_DUPFD_CLOEXEC, 0));
  }
  UniqueFd current;
  for (size_t i = 0; i < count; ++i) {
    // Each step is opened relative to the one before, so no link anywhere on the path is followed;
    // the first failure returns an invalid descriptor with errno set.
    UniqueFd next(OpenStep(current.Valid() ? current.Get() : rootFd_, steps[i], create));
    if (!next.Valid()) return next;
    current = std::move(next);
  }
  cachedPath_ = path;
  // The cache keeps its own duplicate, independent of the returned descriptor.
  cached_ = UniqueFd(fcntl(current.Get(), F_DUPFD_CLOEXEC, 0));
  return current;
}

bool MakeTargetFolder(const std::string& path, std::vector<std::string>& made) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  // The search starts at 1 so that a leading "/" is skipped: "/x/y" makes "/x", then "/x/y".
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty()) {
      if (mkdir(prefix.c_str(), 0777) == 0) {
        made.push_back(prefix);
      } else if (errno != EEXIST) {
        // Folders made before a failure stay listed in `made`, so the caller can still remove
        // them.
        return false;
      }
    }
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes from a file of that name, so the result is checked again.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LinkStaysInside(int rootFd, const std::vector<std::string>& linkSteps,
                     std::string_view target) {
  if (target.empty() || target.front() == '/') return false;
  // `resolved` holds real folders below the root (or names not made yet), never a link.
  std::vector<std::string> resolved(linkSteps.begin(),
                                    linkSteps.end() - (linkSteps.empty() ? 0 : 1));
  std::deque<std::string> pending;
  // A link's text is inserted before the steps still pending, so it is resolved first; empty
  // pieces from "//" are skipped below.
  auto prepend = [&pending](std::string_view text) {
    std::deque<std::string> steps;
    size_t begin = 0;
    while (begin <= text.size()) {
      size_t end = text.find('/', begin);
      if (end == std::string_view::npos) end = text.size();
      steps.emplace_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
    pending.insert(pending.begin(), steps.begin(), steps.end());
  };
  prepend(target);
  int hops = 0;
  while (!pending.empty()) {
    const std::string step = std::move(pending.front());
    pending.pop_front();
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // A ".." at the root leaves it: from link "a/l", the target "../../x" escapes.
      if (resolved.empty()) return false;
      resolved.pop_back();
      continue;
    }
    resolved.push_back(step);
    const std::string path = JoinSteps(resolved, resolved.size());
    struct stat info {};
    // A name that does not exist yet is taken as written.
    if (fstatat(rootFd, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISLNK(info.st_mode)) continue;
    // A chain of links this long is a loop or an attack; either way it is not followed.
    if (++hops > 40) return false;
    char buffer[4096];
    const ssize_t length = readlinkat(rootFd, path.c_str(), buffer, sizeof buffer);
    // An unreadable, truncated or absolute link text cannot be checked and counts as outside.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer || buffer[0] == '/') {
      return false;
    }
    // The link's own name is dropped, so its text is resolved from the folder that holds it.
    resolved.pop_back();
    prepend(std::string_view(buffer, static_cast<size_t>(length)));
  }
  return true;
}

}  // namespace wagora::platform
