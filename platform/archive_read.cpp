// Reading archives through libarchive: recognising a format and unpacking into a folder safely.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "base/archive_names.h"
#include "platform/archive.h"
#include "platform/archive_folder.h"
#include "platform/atomic_file.h"
#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

struct ReaderFree {
  void operator()(archive* a) const { WAGORA_LAZY(kArchiveLibrary, archive_read_free)(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// The reported problems are capped so that an archive of a million bad names stays small; the
// first ones say enough.
constexpr size_t kMaxProblems = 100;
constexpr size_t kBufferSize = 1 << 16;

int ErrnoOf(archive* a, int fallback) {
  const int number = WAGORA_LAZY(kArchiveLibrary, archive_errno)(a);
  return number > 0 ? number : fallback;
}

// Only the formats a script may unpack, and only the built-in decompressors: the catch-all
// switches of libarchive would also accept formats that read other files from the disk (mtree)
// or start external programs.
Reader OpenReader(const std::string& path, const EntryNameCodec& codec) {
  Reader a(WAGORA_LAZY(kArchiveLibrary, archive_read_new)());
  if (!a) return a;
  archive* r = a.get();
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_gzip)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_bzip2)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_compress)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_xz)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_lzma)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_lzip)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_filter_zstd)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_tar)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_cpio)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_ar)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_zip)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_lha)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_cab)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_rar)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_rar5)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_7zip)(r);
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_raw)(r);
  // The lzh reader turns "\" into "/" through wide characters, which fails for names it cannot
  // convert and leaves the entry without a name; its names are converted from the code page
  // before that. Lzh archives came from code-page machines almost without exception.
  if (codec.charset) {
    const auto setOption = WAGORA_LAZY(kArchiveLibrary, archive_read_set_format_option);
    setOption(r, "lha", "hdrcharset", codec.charset);
  }
  return a;
}

ArchiveFilter FilterOf(archive* a) {
  switch (WAGORA_LAZY(kArchiveLibrary, archive_filter_code)(a, 0)) {
    case ARCHIVE_FILTER_NONE:
      return ArchiveFilter::kNone;
    case ARCHIVE_FILTER_GZIP:
      return ArchiveFilter::kGzip;
    case ARCHIVE_FILTER_BZIP2:
      return ArchiveFilter::kBzip2;
    case ARCHIVE_FILTER_COMPRESS:
      return ArchiveFilter::kCompress;
    case ARCHIVE_FILTER_XZ:
      return ArchiveFilter::kXz;
    default:
      return ArchiveFilter::kOther;
  }
}

// The kind of an archive whose first header has been read.
ArchiveKind KindOfOpened(archive* a) {
  ArchiveKind kind;
  kind.filter = FilterOf(a);
  switch (WAGORA_LAZY(kArchiveLibrary, archive_format)(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_LHA:
      kind.format = ArchiveFormat::kLzh;
      break;
    case ARCHIVE_FORMAT_ZIP:
      kind.format = ArchiveFormat::kZip;
      break;
    case ARCHIVE_FORMAT_CAB:
      kind.format = ArchiveFormat::kCab;
      break;
    case ARCHIVE_FORMAT_TAR:
    case ARCHIVE_FORMAT_CPIO:
    case ARCHIVE_FORMAT_AR:
      kind.format = ArchiveFormat::kTar;
      break;
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
      kind.format = ArchiveFormat::kRar;
      break;
    case ARCHIVE_FORMAT_7ZIP:
      kind.format = ArchiveFormat::kSevenZip;
      break;
    case ARCHIVE_FORMAT_RAW:
      // The raw reader takes any bytes; only a compressed single file counts as an archive.
      if (kind.filter != ArchiveFilter::kNone) kind.format = ArchiveFormat::kTar;
      break;
    default:
      break;
  }
  return kind;
}

// The name a single compressed file unpacks to: its own name without the last extension.
std::string RawEntryName(const std::string& archivePath) {
  const size_t slash = archivePath.rfind('/');
  std::string name = slash == std::string::npos ? archivePath : archivePath.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name.empty() || name == "." || name == ".." ? std::string("data") : name;
}

class Unpacker {
 public:
  Unpacker(archive* a, int rootFd, const EntryNameCodec& codec, ArchiveReport& report)
      : a_(a),
        rootFd_(rootFd),
        folders_(rootFd),
        codec_(codec),
        report_(report),
        buffer_(new char[kBufferSize]) {}

  void Entry(archive_entry* entry, const std::string& name);
  // Removes links that lead outside now that every entry is in place: a later entry may have
  // turned a step of an earlier link's target into a link of its own.
  void RecheckLinks();
  void Problem(ArchiveProblemKind kind, int number, const std::string& name) {
    if (report_.problems.size() < kMaxProblems) report_.problems.push_back({kind, number, name});
  }
  // False when the archive cannot go on (a fatal read error).
  bool fatal = false;

 private:
  UniqueFd ParentFolder(const std::vector<std::string>& steps, const std::string& name);
  void RegularFile(archive_entry* entry, const std::vector<std::string>& steps,
                   const std::string& name);
  void HardLink(archive_entry* entry, const std::vector<std::string>& steps,
                const std::string& name);
  void SymbolicLink(archive_entry* entry, const std::vector<std::string>& steps,
                    const std::string& name);

  archive* a_;
  int rootFd_;
  StepFolders folders_;
  const EntryNameCodec& codec_;
  ArchiveReport& report_;
  std::unique_ptr<char[]> buffer_;
  std::vector<std::vector<std::string>> links_;
};

UniqueFd Unpacker::ParentFolder(const std::vector<std::string>& steps, const std::string& name) {
  UniqueFd folder = folders_.Open(steps, steps.size() - 1, true);
  if (!folder.Valid()) {
    Problem(errno == ELOOP ? ArchiveProblemKind::kThroughLink : ArchiveProblemKind::kWriteFailed,
            errno, name);
  }
  return folder;
}

void Unpacker::Entry(archive_entry* entry, const std::string& name) {
  const auto steps = SafeEntrySteps(name);
  if (!steps) {
    Problem(ArchiveProblemKind::kUnsafeName, EPERM, name);
    return;
  }
  if (WAGORA_LAZY(kArchiveLibrary, archive_entry_is_encrypted)(entry)) {
    Problem(ArchiveProblemKind::kUnsupported, ENOTSUP, name);
    return;
  }
  const mode_t type = WAGORA_LAZY(kArchiveLibrary, archive_entry_filetype)(entry);
  if (steps->empty()) {
    // The target folder itself ("./" in a tar): nothing to make; a file of that name is bad.
    if (type != AE_IFDIR) Problem(ArchiveProblemKind::kUnsafeName, EPERM, name);
    return;
  }
  if (WAGORA_LAZY(kArchiveLibrary, archive_entry_hardlink)(entry)) {
    HardLink(entry, *steps, name);
  } else if (type == AE_IFDIR) {
    if (!folders_.Open(*steps, steps->size(), true).Valid()) {
      Problem(errno == ELOOP ? ArchiveProblemKind::kThroughLink : ArchiveProblemKind::kWriteFailed,
              errno, name);
    }
  } else if (type == AE_IFREG || type == 0) {
    RegularFile(entry, *steps, name);
  } else if (type == AE_IFLNK) {
    SymbolicLink(entry, *steps, name);
  } else {
    // Devices, pipes and sockets have no place in an unpacked folder.
    Problem(ArchiveProblemKind::kUnsupported, ENOTSUP, name);
  }
}

void Unpacker::RegularFile(archive_entry* entry, const std::vector<std::string>& steps,
                           const std::string& name) {
  UniqueFd folder = ParentFolder(steps, name);
  if (!folder.Valid()) return;
  int mode = WAGORA_LAZY(kArchiveLibrary, archive_entry_perm)(entry) & 0777;
  if (mode == 0) mode = 0644;
  // An unpacked file has the permissions its entry gives, also over a file that was there.
  AtomicFile file(folder.Get(), steps.back(), mode, false);
  if (!file.Valid()) {
    Problem(ArchiveProblemKind::kWriteFailed, file.Error(), name);
    return;
  }
  for (;;) {
    const la_ssize_t n =
        WAGORA_LAZY(kArchiveLibrary, archive_read_data)(a_, buffer_.get(), kBufferSize);
    if (n == 0) break;
    if (n < 0) {
      Problem(ArchiveProblemKind::kDamaged, ErrnoOf(a_, EILSEQ), name);
      fatal = n == ARCHIVE_FATAL;
      file.Discard();
      return;
    }
    if (!file.Write(std::string_view(buffer_.get(), static_cast<size_t>(n)))) break;
  }
  if (file.Error() == 0 && WAGORA_LAZY(kArchiveLibrary, archive_entry_mtime_is_set)(entry)) {
    const timespec times[2] = {{0, UTIME_OMIT},
                               {WAGORA_LAZY(kArchiveLibrary, archive_entry_mtime)(entry),
                                WAGORA_LAZY(kArchiveLibrary, archive_entry_mtime_nsec)(entry)}};
    futimens(file.Fd(), times);
  }
  // Unpacked files are not synced one by one: an archive of thousands of small files would wait
  // for the disk at each of them.
  if (const int error = file.Commit(false)) Problem(ArchiveProblemKind::kWriteFailed, error, name);
}

void Unpacker::HardLink(archive_entry* entry, const std::vector<std::string>& steps,
                        const std::string& name) {
  const std::string targetName = EntryNameToUtf8(
      WAGORA_LAZY(kArchiveLibrary, archive_entry_hardlink)(entry), codec_.legacyToUtf8);
  const auto target = SafeEntrySteps(targetName);
  if (!target || target->empty()) {
    Problem(ArchiveProblemKind::kUnsafeLink, EPERM, name);
    return;
  }
  UniqueFd targetFolder = folders_.Open(*target, target->size() - 1, false);
  struct stat info {};
  if (!targetFolder.Valid() ||
      fstatat(targetFolder.Get(), target->back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(info.st_mode)) {
    // Only a file this archive already placed (or that was there) may be linked to.
    Problem(ArchiveProblemKind::kUnsafeLink, EPERM, name);
    return;
  }
  UniqueFd folder = ParentFolder(steps, name);
  if (!folder.Valid()) return;
  const int error =
      ReplaceAtomically(folder.Get(), steps.back(), [&](int folderFd, const char* temporary) {
        return linkat(targetFolder.Get(), target->back().c_str(), folderFd, temporary, 0) == 0
                   ? 0
                   : errno;
      });
  if (error != 0) Problem(ArchiveProblemKind::kWriteFailed, error, name);
}

void Unpacker::SymbolicLink(archive_entry* entry, const std::vector<std::string>& steps,
                            const std::string& name) {
  const char* raw = WAGORA_LAZY(kArchiveLibrary, archive_entry_symlink)(entry);
  const std::string target = raw ? EntryNameToUtf8(raw, codec_.legacyToUtf8) : std::string();
  if (!LinkStaysInside(rootFd_, steps, target)) {
    Problem(ArchiveProblemKind::kUnsafeLink, EPERM, name);
    return;
  }
  UniqueFd folder = ParentFolder(steps, name);
  if (!folder.Valid()) return;
  const int error =
      ReplaceAtomically(folder.Get(), steps.back(), [&target](int folderFd, const char* temporary) {
        return symlinkat(target.c_str(), folderFd, temporary) == 0 ? 0 : errno;
      });
  if (error != 0) {
    Problem(ArchiveProblemKind::kWriteFailed, error, name);
    return;
  }
  links_.push_back(steps);
}

void Unpacker::RecheckLinks() {
  for (const auto& steps : links_) {
    const std::string path = JoinSteps(steps, steps.size());
    char buffer[4096];
    const ssize_t length = readlinkat(rootFd_, path.c_str(), buffer, sizeof buffer);
    if (length < 0) continue;  // replaced by a later entry
    if (LinkStaysInside(rootFd_, steps, std::string_view(buffer, static_cast<size_t>(length)))) {
      continue;
    }
    unlinkat(rootFd_, path.c_str(), 0);
    Problem(ArchiveProblemKind::kUnsafeLink, EPERM, path);
  }
}

}  // namespace

ArchiveKind DetectArchiveKind(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  // Without the library no file can be read as an archive.
  if (!kArchiveLibrary.Loaded()) return {};
  Reader a = OpenReader(path, {});
  if (!a || WAGORA_LAZY(kArchiveLibrary, archive_read_open_filename)(a.get(), path.c_str(),
                                                                     kBufferSize) != ARCHIVE_OK)
    return {};
  archive_entry* entry = nullptr;
  const int r = WAGORA_LAZY(kArchiveLibrary, archive_read_next_header)(a.get(), &entry);
  if (r == ARCHIVE_FATAL && WAGORA_LAZY(kArchiveLibrary, archive_format)(a.get()) == 0) return {};
  return KindOfOpened(a.get());
}

namespace {

// Removes the folders an unpacking made, innermost first, when it failed and they stayed empty: a
// failure should not leave an empty folder that looks like a result. rmdir removes only empty
// folders, so whatever did arrive (or was put there meanwhile) stays.
void RemoveMadeFolders(const ArchiveReport& report, const std::vector<std::string>& made) {
  if (report.problems.empty()) return;
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    if (rmdir(it->c_str()) != 0) break;
  }
}

// The unpacking itself; the folders it makes on the way to the target are added to `made`.
ArchiveReport UnpackInto(const std::string& archivePath, const std::string& folder,
                         const EntryNameCodec& codec, void (*pump)(),
                         std::vector<std::string>& made) {
  ArchiveReport report;
  struct stat info {};
  if (stat(archivePath.c_str(), &info) != 0) {
    report.problems.push_back({ArchiveProblemKind::kMissing, errno, archivePath});
    return report;
  }
  if (!S_ISREG(info.st_mode)) {
    report.problems.push_back({ArchiveProblemKind::kNotArchive, EISDIR, archivePath});
    return report;
  }
  if (!kArchiveLibrary.Loaded()) {
    report.problems.push_back({ArchiveProblemKind::kUnsupported, ENOTSUP, archivePath});
    return report;
  }
  Reader a = OpenReader(archivePath, codec);
  if (!a || WAGORA_LAZY(kArchiveLibrary, archive_read_open_filename)(a.get(), archivePath.c_str(),
                                                                     kBufferSize) != ARCHIVE_OK) {
    report.problems.push_back(
        {ArchiveProblemKind::kNotArchive, a ? ErrnoOf(a.get(), EILSEQ) : ENOMEM, archivePath});
    return report;
  }
  const std::string root = folder.empty() ? std::string(".") : folder;
  if (!MakeTargetFolder(root, made)) {
    report.problems.push_back({ArchiveProblemKind::kWriteFailed, errno, folder});
    return report;
  }
  UniqueFd rootFd(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!rootFd.Valid()) {
    report.problems.push_back({ArchiveProblemKind::kWriteFailed, errno, folder});
    return report;
  }
  Unpacker unpacker(a.get(), rootFd.Get(), codec, report);
  std::string lastName;
  bool failedBefore = false;
  for (size_t count = 0;; ++count) {
    archive_entry* entry = nullptr;
    const int r = WAGORA_LAZY(kArchiveLibrary, archive_read_next_header)(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    // A recognised format that fails at once is damaged; anything else is no archive at all.
    if (count == 0 && KindOfOpened(a.get()).format == ArchiveFormat::kNone) {
      report.problems.push_back(
          {ArchiveProblemKind::kNotArchive, ErrnoOf(a.get(), EILSEQ), archivePath});
      break;
    }
    if (r == ARCHIVE_FATAL || r == ARCHIVE_FAILED) {
      // A header that cannot be read: the archive is damaged after `lastName`. One bad header may
      // be skipped; two in a row mean the reader no longer finds its way.
      unpacker.Problem(ArchiveProblemKind::kDamaged, ErrnoOf(a.get(), EILSEQ),
                       lastName.empty() ? archivePath : lastName);
      if (r == ARCHIVE_FATAL || failedBefore) break;
      failedBefore = true;
      continue;
    }
    failedBefore = false;
    const bool raw = (WAGORA_LAZY(kArchiveLibrary, archive_format)(a.get()) &
                      ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAW;
    const char* rawName = WAGORA_LAZY(kArchiveLibrary, archive_entry_pathname)(entry);
    lastName = raw ? RawEntryName(archivePath)
                   : EntryNameToUtf8(rawName ? rawName : "", codec.legacyToUtf8);
    unpacker.Entry(entry, lastName);
    if (unpacker.fatal) break;
    if (pump && count % 32 == 31) pump();
  }
  unpacker.RecheckLinks();
  return report;
}

}  // namespace

ArchiveReport UnpackArchive(const std::string& archivePath, const std::string& folder,
                            const EntryNameCodec& codec, void (*pump)()) {
  std::vector<std::string> made;
  ArchiveReport report = UnpackInto(archivePath, folder, codec, pump, made);
  RemoveMadeFolders(report, made);
  return report;
}

}  // namespace wagora::platform
