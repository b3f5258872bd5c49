// Replacing files whole on Linux: unnamed temporary files linked into place, or named ones that
// signals and later processes clean up.
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

namespace wagora::platform {

namespace {

// Temporary names are ".wagoto-" PID "-" COUNTER ".tmp": the process id tells a later process
// whether the file's writer is still alive.
constexpr char kTemporaryPrefix[] = ".wagoto-";
constexpr char kTemporarySuffix[] = ".tmp";

int ErrnoOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

std::string TemporaryName() {
  static std::atomic<unsigned> counter{0};
  return kTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(counter++) +
         kTemporarySuffix;
}

// Named temporary files in flight, for the signal handler: it may only read plain memory, so the
// names are kept in fixed slots. A slot is claimed (1), filled, then published (2).
struct PendingName {
  std::atomic<int> state{0};
  int folderFd = -1;
  char name[64] = {};
};
constexpr int kPendingSlots = 64;
PendingName pending[kPendingSlots];

constexpr int kCleanedSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[std::size(kCleanedSignals)];

void RemovePendingNames() {
  for (PendingName& slot : pending) {
    if (slot.state.load(std::memory_order_acquire) == 2) unlinkat(slot.folderFd, slot.name, 0);
  }
}

// Removes the files in flight, then lets the signal do what it would have done without us: the
// handler that was there before, or the default action (ending the process) raised again.
void OnTerminatingSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  RemovePendingNames();
  for (size_t i = 0; i < std::size(kCleanedSignals); ++i) {
    if (kCleanedSignals[i] != signal) continue;
    const struct sigaction& previous = previousActions[i];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
      previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal);
    } else {
      struct sigaction defaultAction {};
      defaultAction.sa_handler = SIG_DFL;
      sigemptyset(&defaultAction.sa_mask);
      sigaction(signal, &defaultAction, nullptr);
      // Delivered, and fatal, as soon as the handler returns and the signal is unblocked.
      raise(signal);
    }
  }
  errno = savedErrno;
}

void InstallSignalHandlersOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (size_t i = 0; i < std::size(kCleanedSignals); ++i) {
      struct sigaction current {};
      sigaction(kCleanedSignals[i], nullptr, &current);
      // A signal the process ignores (started with nohup) stays ignored.
      if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) continue;
      previousActions[i] = current;
      struct sigaction action {};
      action.sa_sigaction = OnTerminatingSignal;
      action.sa_flags = SA_SIGINFO | SA_RESTART;
      sigemptyset(&action.sa_mask);
      for (const int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
      sigaction(kCleanedSignals[i], &action, nullptr);
    }
  });
}

// Claims a slot for a name about to be made in `folderFd`; -1 when every slot is taken (the name
// is then only cleaned up by a later process).
int RegisterPendingName(int folderFd, const std::string& name) {
  InstallSignalHandlersOnce();
  if (name.size() >= sizeof(PendingName::name)) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    int expected = 0;
    if (!pending[i].state.compare_exchange_strong(expected, 1)) continue;
    pending[i].folderFd = folderFd;
    std::memcpy(pending[i].name, name.c_str(), name.size() + 1);
    pending[i].state.store(2, std::memory_order_release);
    return i;
  }
  return -1;
}

void ReleasePendingName(int slot) {
  if (slot >= 0) pending[slot].state.store(0, std::memory_order_release);
}

// The process id in a temporary name of ours; 0 for any other name.
pid_t PidOfTemporaryName(std::string_view name) {
  const std::string_view prefix(kTemporaryPrefix);
  const std::string_view suffix(kTemporarySuffix);
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return 0;
  long long pid = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dash) {
      pid = pid * 10 + (c - '0');
      if (pid > 0x7FFFFFFF) return 0;
    }
  }
  return static_cast<pid_t>(pid);
}

// Removes the temporary files that processes now gone left in the folder (killed with SIGKILL, or
// by a power cut). Only names of our own form are touched, only files of this user, and only
// when their process no longer exists; a live writer's file is never removed. Each folder is
// looked through once per process.
void RemoveStaleTemporaryFiles(int folderFd) {
  // A folder is known by its device and inode, and by its birth time where the file system keeps
  // one: a removed folder's inode number may come back for a new folder.
  struct statx folder {};
  if (statx(folderFd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &folder) != 0) return;
  const bool born = (folder.stx_mask & STATX_BTIME) != 0;
  using FolderKey = std::tuple<uint32_t, uint32_t, uint64_t, int64_t, uint32_t>;
  const FolderKey key{folder.stx_dev_major, folder.stx_dev_minor, folder.stx_ino,
                      born ? folder.stx_btime.tv_sec : 0, born ? folder.stx_btime.tv_nsec : 0};
  static std::mutex mutex;
  static std::set<FolderKey> swept;
  {
    const std::lock_guard lock(mutex);
    if (!swept.insert(key).second) return;
  }
  const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = fdopendir(listFd);
  if (dir == nullptr) {
    close(listFd);
    return;
  }
  const pid_t self = getpid();
  while (const dirent* entry = readdir(dir)) {
    const pid_t pid = PidOfTemporaryName(entry->d_name);
    if (pid <= 0 || pid == self) continue;
    struct stat info {};
    if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (info.st_uid != geteuid() || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    unlinkat(folderFd, entry->d_name, 0);
  }
  closedir(dir);
}

// Whether new content is written to unnamed files: their descriptors must be linkable into a
// folder through /proc/self/fd to give them a name. WAGOTO_NAMED_TEMPORARY_FILES=1 chooses named
// temporary files everywhere, as on file systems without unnamed ones (for tests of that way).
bool UseUnnamedFiles() {
  static const bool use = [] {
    const char* named = std::getenv("WAGOTO_NAMED_TEMPORARY_FILES");
    if (named != nullptr && std::strcmp(named, "1") == 0) return false;
    return access("/proc/self/fd", X_OK) == 0;
  }();
  return use;
}

std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

AtomicFile::AtomicFile(int folderFd, std::string name, mode_t mode, bool keepPermissions)
    : name_(std::move(name)) {
  folderFd_ = folderFd == AT_FDCWD ? open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                   : fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  Open(mode, keepPermissions);
}

AtomicFile::AtomicFile(const std::string& path, mode_t mode) {
  auto [folder, name] = SplitPath(path);
  name_ = std::move(name);
  folderFd_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  Open(mode, true);
}

void AtomicFile::Open(mode_t mode, bool keepPermissions) {
  errno = 0;
  if (folderFd_ < 0 || name_.empty() || name_ == "." || name_ == "..") {
    error_ = folderFd_ < 0 ? ErrnoOr(ENOENT) : (name_.empty() ? ENOENT : EISDIR);
    done_ = true;
    return;
  }
  RemoveStaleTemporaryFiles(folderFd_);
  // A replaced file keeps its permissions.
  struct stat existing {};
  const bool replacing = fstatat(folderFd_, name_.c_str(), &existing, 0) == 0;
  if (replacing && S_ISDIR(existing.st_mode)) {
    error_ = EISDIR;
    done_ = true;
    return;
  }
  if (UseUnnamedFiles()) {
    fd_ = openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  }
  if (fd_ < 0) {
    // File systems without unnamed files: a hidden name of ours, removed on signals.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporaryName_ = TemporaryName();
      slot_ = RegisterPendingName(folderFd_, temporaryName_);
      fd_ = openat(folderFd_, temporaryName_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ < 0) {
        const int error = ErrnoOr(EIO);
        ReleasePendingName(slot_);
        slot_ = -1;
        temporaryName_.clear();
        if (error != EEXIST) {
          error_ = error;
          break;
        }
      }
    }
    if (fd_ < 0) {
      if (error_ == 0) error_ = EEXIST;
      done_ = true;
      return;
    }
  }
  if (keepPermissions && replacing && fchmod(fd_, existing.st_mode & 07777) != 0) {
    Fail(ErrnoOr(EIO));
  }
}

AtomicFile::~AtomicFile() {
  Discard();
  if (folderFd_ >= 0) close(folderFd_);
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(ErrnoOr(EIO));
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void AtomicFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporaryName_.empty()) {
    unlinkat(folderFd_, temporaryName_.c_str(), 0);
    temporaryName_.clear();
  }
  ReleasePendingName(slot_);
  slot_ = -1;
  done_ = true;
}

int AtomicFile::Commit(bool sync) {
  if (done_ || fd_ < 0) return error_ != 0 ? error_ : EBADF;
  errno = 0;
  if (error_ == 0 && sync && fsync(fd_) != 0) Fail(ErrnoOr(EIO));
  if (error_ != 0) {
    Discard();
    return error_;
  }
  if (temporaryName_.empty()) {
    // An unnamed file gets its name by a link; a target that exists is replaced through a name of
    // ours that lives only between the link and the rename.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (linkat(AT_FDCWD, self.c_str(), folderFd_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Discard();
      return 0;
    }
    if (errno != EEXIST) {
      Fail(ErrnoOr(EIO));
      Discard();
      return error_;
    }
    for (int attempt = 0; attempt < 100 && temporaryName_.empty(); ++attempt) {
      std::string name = TemporaryName();
      slot_ = RegisterPendingName(folderFd_, name);
      if (linkat(AT_FDCWD, self.c_str(), folderFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporaryName_ = std::move(name);
      } else {
        const int error = ErrnoOr(EIO);
        ReleasePendingName(slot_);
        slot_ = -1;
        if (error != EEXIST) {
          Fail(error);
          Discard();
          return error_;
        }
      }
    }
    if (temporaryName_.empty()) {
      Fail(EEXIST);
      Discard();
      return error_;
    }
  }
  if (close(fd_) != 0) Fail(ErrnoOr(EIO));
  fd_ = -1;
  if (error_ == 0 && renameat(folderFd_, temporaryName_.c_str(), folderFd_, name_.c_str()) == 0) {
    temporaryName_.clear();
  } else {
    Fail(ErrnoOr(EIO));
  }
  Discard();
  return error_;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t mode, bool sync) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  AtomicFile file(path, mode);
  file.Write(bytes);
  const int error = file.Commit(sync);
  errno = error;
  return error == 0;
}

int ReplaceAtomically(int folderFd, const std::string& name,
                      const std::function<int(int folderFd, const char* temporaryName)>& make) {
  if (name.empty()) return ENOENT;
  RemoveStaleTemporaryFiles(folderFd);
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string temporary = TemporaryName();
    const int slot = RegisterPendingName(folderFd, temporary);
    error = make(folderFd, temporary.c_str());
    if (error == 0 && renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
      error = ErrnoOr(EIO);
      unlinkat(folderFd, temporary.c_str(), 0);
      if (error == EEXIST) error = EIO;  // only a clash of the temporary name is tried again
    }
    ReleasePendingName(slot);
  }
  return error;
}

}  // namespace wagora::platform
