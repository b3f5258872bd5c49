// The file system on Linux: POSIX calls, with every write going through a temporary file.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <mntent.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/text_services.h"

namespace wagora::platform {

namespace {

// 262144 bytes, the chunk that CopyFileKeepingTime reads and writes at a time.
constexpr size_t kCopyBuffer = 1 << 18;

// Must be read right after the failing call; when that call left errno at 0, the fallback stands
// in so a failure never reads as success (0).
int ErrnoOr(int fallback) {
  return errno != 0 ? errno : fallback;
}

// Examples: "a/b/c" gives "a/b", "/c" gives "/", and "c" without a slash gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A link is written through to the file it names, as opening it for writing would do.
std::string ResolveLink(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  // A link that resolves is replaced by the full real path of its final target, following every
  // link in the chain.
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    std::string result(resolved);
    free(resolved);
    return result;
  }
  // A dangling link: its target is created, relative to the link's own folder.
  std::string target(4096, '\0');
  // One byte of the buffer is kept free, so a target of 4095 bytes or more is cut at that length;
  // n of 0 or an error leaves the path as given.
  const ssize_t n = readlink(path.c_str(), target.data(), target.size() - 1);
  if (n <= 0) return path;
  target.resize(static_cast<size_t>(n));
  if (target.front() == '/') return target;
  // A relative target is read against the link's folder, e.g. link "d/l" pointing to "x" gives
  // "d/x".
  return FolderOf(path) + "/" + target;
}

// write may take fewer bytes than asked, so it is repeated from where it stopped; an interrupted
// call is tried again, and any other failure answers false with errno set.
bool WriteAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

// Whether `inner` is `outer` itself or lies somewhere inside it (names resolved first).
bool IsSameOrInside(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  const auto a = std::filesystem::weakly_canonical(inner, ec);
  if (ec) return false;
  const auto b = std::filesystem::weakly_canonical(outer, ec);
  if (ec) return false;
  const std::string innerText = a.string();
  std::string outerText = b.string();
  if (innerText == outerText) return true;
  // The added slash keeps "/a/bc" from counting as inside "/a/b"; weakly_canonical lets an `inner`
  // that does not exist yet be compared.
  if (outerText.empty() || outerText.back() != '/') outerText += '/';
  return innerText.compare(0, outerText.size(), outerText) == 0;
}

// Copies a link as a link: the target text is copied as it reads, so a relative target stays
// relative to the new place; the callback creates it at the temporary name it is given, relative
// to the destination folder opened here.
int CopyLink(const std::string& from, const std::string& to) {
  std::string target(4096, '\0');
  const ssize_t n = readlink(from.c_str(), target.data(), target.size() - 1);
  if (n < 0) return ErrnoOr(EIO);
  target.resize(static_cast<size_t>(n));
  const int folder = open(FolderOf(to).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return ErrnoOr(EIO);
  const size_t slash = to.rfind('/');
  const int error = ReplaceAtomically(
      folder, slash == std::string::npos ? to : to.substr(slash + 1),
      [&target](int folderFd, const char* temporary) {
        return symlinkat(target.c_str(), folderFd, temporary) == 0 ? 0 : ErrnoOr(EIO);
      });
  close(folder);
  return error;
}

int CopyTree(const std::string& from, const std::string& to) {
  struct stat info {};
  if (lstat(from.c_str(), &info) != 0) return ErrnoOr(ENOENT);
  // lstat above sees the link itself, so links inside a tree are copied as links rather than
  // followed.
  if (S_ISLNK(info.st_mode)) return CopyLink(from, to);
  if (!S_ISDIR(info.st_mode)) return CopyFileKeepingTime(from, to);
  struct stat existing {};
  bool created = false;
  if (stat(to.c_str(), &existing) == 0) {
    if (!S_ISDIR(existing.st_mode)) return ENOTDIR;
  } else if (mkdir(to.c_str(), 0700) != 0) {
    return ErrnoOr(EIO);
  } else {
    created = true;
  }
  std::vector<FolderEntry> entries;
  if (const int error = ListFolder(from, entries)) return error;
  // A failing item does not stop the others; the first failure is the answer.
  int first = 0;
  for (const FolderEntry& entry : entries) {
    const int error = CopyTree(from + "/" + entry.name, to + "/" + entry.name);
    if (error != 0 && first == 0) first = error;
  }
  // A new folder gets the source's permissions only now: a read-only source would otherwise
  // refuse its own items.
  if (created && chmod(to.c_str(), info.st_mode & 07777) != 0 && first == 0) first = ErrnoOr(EIO);
  return first;
}

// Opens a file for reading without ever waiting: a pipe without a writer would block the open, and
// reading one would wait for data that may never come, so only regular files and devices are
// opened. Answers the descriptor, or -1 with errno set.
int OpenForReading(const std::string& path, struct stat& info) {
  // O_NONBLOCK keeps open on a FIFO without a writer from waiting; the flag is cleared again once
  // the type is known, so reads of files and devices wait as usual.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
    // Pipes and sockets answer EINVAL; a failing fstat answers its own errno.
    const int error = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ? EINVAL : ErrnoOr(EIO);
    close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

PathStatus StatusOf(const std::string& path) {
  PathStatus status;
  if (path.empty()) {
    status.error = ENOENT;
    return status;
  }
  struct stat info {};
  // lstat so that a link is found even when it is dangling.
  if (lstat(path.c_str(), &info) != 0) {
    status.error = ErrnoOr(ENOENT);
    return status;
  }
  status.exists = true;
  status.isLink = S_ISLNK(info.st_mode);
  if (status.isLink) {
    struct stat followed {};
    // A link that resolves is described by its target; a dangling one keeps the link's own kind,
    // size and time, so exists is true while isFile and isFolder are false.
    if (stat(path.c_str(), &followed) == 0) info = followed;
  }
  status.isFolder = S_ISDIR(info.st_mode);
  status.isFile = S_ISREG(info.st_mode);
  status.size = static_cast<int64_t>(info.st_size);
  status.modified = info.st_mtim.tv_sec;
  status.modifiedNanoseconds = info.st_mtim.tv_nsec;
  // Read-only when the owner's write bit is clear or the caller may not write, as on a read-only
  // mount or for a file of another user.
  status.readOnly = (info.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0;
  return status;
}

int ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  // An empty folder name lists the current folder; `prefix` joins names only for the stat below.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return ErrnoOr(ENOENT);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry item{std::string(name), entry->d_type == DT_DIR};
    // d_type does not tell what a link points to, and some file systems give DT_UNKNOWN; stat
    // follows the name, so a link to a folder counts as a folder.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      item.isFolder = stat((prefix + item.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    entries.push_back(std::move(item));
  }
  closedir(dir);
  // The file system's own order changes from one folder to the next; names in upper case give
  // the order that scripts have always seen.
  std::vector<std::pair<ustring, size_t>> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    keys.emplace_back(ToUpperCase(FromUtf8(entries[i].name)), i);
  }
  // Equal upper-case keys fall back to the raw bytes, so the order is fixed: "b", "A", "a" sort as
  // "A", "a", "b".
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return entries[a.second].name < entries[b.second].name;
  });
  std::vector<FolderEntry> sorted;
  sorted.reserve(entries.size());
  for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
  entries = std::move(sorted);
  return 0;
}

// A file larger than `limit` answers EFBIG, checked against the reported size before reading and
// against the bytes read so far, since proc files report a size of 0; on any failure `bytes` is
// left empty.
int ReadWholeFile(const std::string& path, std::string& bytes, size_t limit) {
  bytes.clear();
  if (path.empty()) return ENOENT;
  struct stat info {};
  const int fd = OpenForReading(path, info);
  if (fd < 0) return ErrnoOr(EIO);
  if (S_ISDIR(info.st_mode)) {
    close(fd);
    return EISDIR;
  }
  if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) > limit) {
    close(fd);
    return EFBIG;
  }
  if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  // Files of the proc file system and pipes report no size: read until the end either way.
  char buffer[65536];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = ErrnoOr(EIO);
      close(fd);
      bytes.clear();
      return error;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > limit) {
      close(fd);
      bytes.clear();
      return EFBIG;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return 0;
}

// Unlike ReadWholeFile, refuses anything but a regular file (EISDIR for a folder, EINVAL
// otherwise) and reads without a limit; stat follows links.
int ReadRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return ENOENT;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return ErrnoOr(ENOENT);
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  return ReadWholeFile(path, bytes, std::numeric_limits<size_t>::max());
}

int WriteWholeFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return ENOENT;
  const std::string target = ResolveLink(path);
  const PathStatus status = StatusOf(target);
  if (status.isFolder) return EISDIR;
  // A read-only existing file answers EACCES before any temporary file is made; a missing target
  // goes on to WriteFileAtomically.
  if (status.exists && status.readOnly) return EACCES;
  // errno is reset so that a WriteFileAtomically failure that sets no errno reads as EIO rather
  // than as some older value.
  errno = 0;
  if (!WriteFileAtomically(target, bytes)) return ErrnoOr(EIO);
  return 0;
}

// Appends in place through O_APPEND rather than through a temporary file; on failure an existing
// file is cut back to its old length and a file created here is removed.
int AppendToFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return ENOENT;
  const std::string target = ResolveLink(path);
  const PathStatus status = StatusOf(target);
  if (status.isFolder) return EISDIR;
  if (status.exists && status.readOnly) return EACCES;
  bool created = false;
  int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL: if another process creates the file in between, this open fails with EEXIST and that
    // is answered, so a file not made here is never removed below.
    fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    created = fd >= 0;
  }
  if (fd < 0) return ErrnoOr(EIO);
  struct stat info {};
  const off_t oldLength = fstat(fd, &info) == 0 ? info.st_size : 0;
  bool ok = WriteAll(fd, bytes);
  int error = ok ? 0 : ErrnoOr(EIO);
  // fsync makes the appended bytes reach the disk before success is answered; its failure counts
  // like a failed write.
  if (ok && fsync(fd) != 0) {
    ok = false;
    error = ErrnoOr(EIO);
  }
  if (!ok && !created && ftruncate(fd, oldLength) != 0) {
    // Nothing more can be done: the error already tells what went wrong.
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    error = ErrnoOr(EIO);
  }
  if (!ok && created) unlink(target.c_str());
  return error;
}

// Reads the source in chunks into an AtomicFile at the resolved destination, then gives it the
// source's permission bits and access and modification times before Commit; failures along the way
// are handed to `out`, and Commit's answer is returned.
int CopyFileKeepingTime(const std::string& from, const std::string& to) {
  struct stat source {};
  const int in = OpenForReading(from, source);
  if (in < 0) return ErrnoOr(ENOENT);
  if (!S_ISREG(source.st_mode)) {
    close(in);
    return S_ISDIR(source.st_mode) ? EISDIR : EINVAL;
  }
  const std::string target = ResolveLink(to);
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) {
    int error = 0;
    // The same device and inode means the destination is the source itself, e.g. reached through a
    // link, which answers EEXIST.
    if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) error = EEXIST;
    if (S_ISDIR(existing.st_mode)) error = EISDIR;
    if (error == 0 && StatusOf(target).readOnly) error = EACCES;
    if (error != 0) {
      close(in);
      return error;
    }
  }
  AtomicFile out(target, source.st_mode & 07777);
  if (!out.Valid()) {
    close(in);
    return out.Error();
  }
  std::string buffer(kCopyBuffer, '\0');
  while (true) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) out.Fail(ErrnoOr(EIO));
    if (n <= 0) break;
    if (!out.Write(std::string_view(buffer.data(), static_cast<size_t>(n)))) break;
  }
  close(in);
  // futimens takes the access time first, then the modification time.
  const timespec times[2] = {source.st_atim, source.st_mtim};
  if (fchmod(out.Fd(), source.st_mode & 07777) != 0 || futimens(out.Fd(), times) != 0) {
    out.Fail(ErrnoOr(EIO));
  }
  return out.Commit();
}

int CopyItem(const std::string& from, const std::string& to) {
  struct stat info {};
  if (lstat(from.c_str(), &info) != 0) return ErrnoOr(ENOENT);
  // Copying a folder into itself or below it would keep finding its own copy while descending, so
  // it is refused with EINVAL.
  if (S_ISDIR(info.st_mode) && IsSameOrInside(to, from)) return EINVAL;
  return CopyTree(from, to);
}

int MoveItem(const std::string& from, const std::string& to) {
  struct stat info {};
  if (lstat(from.c_str(), &info) != 0) return ErrnoOr(ENOENT);
  if (S_ISDIR(info.st_mode) && IsSameOrInside(to, from)) return EINVAL;
  // rename replaces a file or an empty folder at `to` in one step.
  if (rename(from.c_str(), to.c_str()) == 0) return 0;
  const int error = ErrnoOr(EIO);
  if (error != EXDEV && error != ENOTEMPTY && error != EEXIST) return error;
  // Another file system, or a folder merged into one that already exists: the items are copied
  // and the source is removed only when every one of them arrived.
  if (const int copied = CopyTree(from, to)) return copied;
  return RemoveItem(from);
}

int RenameItem(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE fails with EEXIST when `to` exists; file systems or kernels without the
  // switch answer EINVAL or ENOSYS.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return ErrnoOr(EIO);
  // File systems without the no-replace switch: look first.
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int RemoveItem(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  // remove_all removes a folder with everything in it, or a single file; a missing path is no
  // error and answers 0.
  return ec.value();
}

int RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int RemoveEmptyFolder(const std::string& path) {
  return rmdir(path.c_str()) == 0 ? 0 : ErrnoOr(EIO);
}

int MakeFolder(const std::string& path) {
  if (path.empty()) return ENOENT;
  // The process umask narrows 0777, e.g. to 0755 under umask 022.
  return mkdir(path.c_str(), 0777) == 0 ? 0 : ErrnoOr(EIO);
}

int MakeAllFolders(const std::string& path) {
  if (path.empty()) return ENOENT;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return ec.value();
}

int SetReadOnly(const std::string& path, bool readOnly) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return ErrnoOr(ENOENT);
  const mode_t mode =
      readOnly ? (info.st_mode & 07777 & ~mode_t{0222}) : ((info.st_mode & 07777) | S_IWUSR);
  return chmod(path.c_str(), mode) == 0 ? 0 : ErrnoOr(EIO);
}

int SetExecutable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return ErrnoOr(ENOENT);
  // Adds the owner's execute bit, and execute for group and others where they may read: (mode &
  // 0044) >> 2 turns those read bits into execute bits, so 0644 becomes 0755.
  const mode_t mode = (info.st_mode & 07777) | S_IXUSR | ((info.st_mode & 0044) >> 2);
  return chmod(path.c_str(), mode) == 0 ? 0 : ErrnoOr(EIO);
}

bool IsProgramFile(const std::string& path) {
  struct stat info {};
  // Any one of the three execute bits counts.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

std::string CurrentFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  // When the current folder cannot be read, e.g. after it was removed, "./" stands in.
  if (ec) return "./";
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

int SetCurrentFolder(const std::string& path) {
  return chdir(path.c_str()) == 0 ? 0 : ErrnoOr(ENOENT);
}

int UpdateFileLocked(const std::string& path, const FileChange& change) {
  if (path.empty()) return ENOENT;
  const size_t slash = path.rfind('/');
  // The folder keeps its trailing slash: "a/b.txt" locks "a/", and a bare name locks ".".
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  // The folder is locked rather than the file, which the update replaces by another.
  const int lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock < 0) return ErrnoOr(EIO);
  // flock is advisory, so only callers that take the same lock are kept out; an interrupted wait
  // is tried again.
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  int error = 0;
  std::optional<std::string> current;
  // A missing file gives `change` an empty optional; an existing one that cannot be read or
  // written answers its error before `change` runs.
  if (StatusOf(path).exists) {
    std::string bytes;
    error = ReadRegularFile(path, bytes);
    if (error == 0 && access(path.c_str(), W_OK) != 0) error = ErrnoOr(EACCES);
    if (error == 0) current = std::move(bytes);
  }
  if (error == 0) {
    const std::optional<std::string> replacement = change(current);
    // `change` answering nothing leaves the file as it is.
    if (replacement && !WriteFileAtomically(path, *replacement)) error = ErrnoOr(EIO);
  }
  close(lock);  // releases the lock
  return error;
}

std::string CanonicalPath(const std::string& path) {
  std::error_code ec;
  // An empty path means the current folder; weakly_canonical resolves the part that exists, and on
  // error the path comes back unchanged.
  const auto resolved = std::filesystem::weakly_canonical(path.empty() ? "." : path, ec);
  return ec ? path : resolved.string();
}

std::vector<std::string> MountPoints() {
  // The root always comes first; each later point ends in "/" and appears once.
  std::vector<std::string> points = {"/"};
  FILE* table = setmntent("/proc/self/mounts", "r");
  if (!table) return points;
  mntent entry{};
  char buffer[4096];
  while (getmntent_r(table, &entry, buffer, sizeof(buffer))) {
    const std::string_view device(entry.mnt_fsname);
    const std::string_view type(entry.mnt_type);
    std::string point(entry.mnt_dir);
    // Real file systems live on block devices or come over the network; pseudo file systems,
    // read-only program images and single files bound into containers are no drives.
    const bool network =
        type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "fuse.sshfs";
    // Only block devices and the listed network types count, and squashfs is skipped even on a
    // block device.
    if (!(device.starts_with("/dev/") || network) || type == "squashfs") continue;
    if (point == "/" || point.starts_with("/proc") || point.starts_with("/sys") ||
        point.starts_with("/dev") || point.starts_with("/snap/") || point.starts_with("/boot")) {
      continue;
    }
    struct stat info {};
    // Points that are not folders, such as a single file bound into a container, are skipped.
    if (stat(point.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    point += '/';
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  endmntent(table);
  return points;
}

ustring DescribeFileError(int error) {
  // Japanese texts for the common errors; any other number gets the C library's strerror text.
  switch (error) {
    case ENOENT:
      return u"ファイルまたはフォルダが見つかりません。";
    case ENOTDIR:
      return u"パスの途中にフォルダではない名前があります。";
    case EACCES:
    case EPERM:
      return u"アクセスが拒否されました。";
    case EROFS:
      return u"読み取り専用のファイルシステムです。";
    case EISDIR:
      return u"ファイルではなくフォルダです。";
    case ENOSPC:
    case EDQUOT:
      return u"ディスクの空き領域が足りません。";
    case ENAMETOOLONG:
      return u"ファイル名が長すぎます。";
    case EEXIST:
      return u"同じ名前のファイルまたはフォルダがあります。";
    case ENOTEMPTY:
      return u"フォルダが空ではありません。";
    case EBUSY:
    case ETXTBSY:
      return u"ファイルは使用中です。";
    case EFBIG:
      return u"ファイルが大きすぎます。";
    case EINVAL:
      return u"ファイル名が正しくありません。";
    case EIO:
      return u"入出力エラーが発生しました。";
    default:
      return FromUtf8(std::strerror(error));
  }
}

}  // namespace wagora::platform
