// Writing zip and tar archives through libarchive: sources gathered, then written beside the
// archive and renamed over it.
#include <archive.h>
#include <archive_entry.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/archive_names.h"
#include "platform/archive.h"
#include "platform/archive_folder.h"
#include "platform/atomic_file.h"
#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

// Each deleter hands its pointer back to the library's own free call, looked up through
// WAGORA_LAZY, so a reader, writer or entry is released on every return path.
struct ReaderFree {
  void operator()(archive* a) const { WAGORA_LAZY(kArchiveLibrary, archive_read_free)(a); }
};
struct WriterFree {
  void operator()(archive* a) const { WAGORA_LAZY(kArchiveLibrary, archive_write_free)(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;
using Writer = std::unique_ptr<archive, WriterFree>;
struct EntryFree {
  void operator()(archive_entry* e) const { WAGORA_LAZY(kArchiveLibrary, archive_entry_free)(e); }
};
using Entry = std::unique_ptr<archive_entry, EntryFree>;

// 64 KiB (65536 bytes): the size of the copy buffer, of each read from a file, and of the block
// used to open an existing zip.
constexpr size_t kBufferSize = 1 << 16;

// archive_errno can give 0 or a negative value when the library set no system error; the caller's
// fallback is reported then.
int ErrnoOf(archive* a, int fallback) {
  const int number = WAGORA_LAZY(kArchiveLibrary, archive_errno)(a);
  return number > 0 ? number : fallback;
}

// One file, folder or link to store.
struct PackItem {
  // The path the data is read from; `name` is the name it gets inside the archive.
  std::string diskPath;
  std::string name;  // stored name; folders end in "/"
  // Taken when the item is gathered; WriteItem uses its mode, time and size, not a fresh look at
  // the disk.
  struct stat info;
  std::string linkTarget;  // links stored as links (tar)
};

// For example ("a", "b") gives "a/b", ("a/", "b") gives "a/b" and ("", "b") gives "b".
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The names in a folder, sorted so that archives come out the same each time; false with errno set
// when the folder cannot be read.
bool SortedChildren(const std::string& folder, std::vector<std::string>& names) {
  // An empty folder part (a bare wildcard such as "*.txt" with no base folder) means the current
  // folder.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (const dirent* d = readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

// Gathers what the sources name, as the archivers' recursive switch does.
class Gatherer {
 public:
  // The archive's device and inode are noted before gathering so that Add can leave the archive
  // itself out; when it does not exist yet, nothing is left out for that reason.
  Gatherer(const PackRequest& request, ArchiveReport& report) : request_(request), report_(report) {
    struct stat info {};
    if (stat(request.archivePath.c_str(), &info) == 0) {
      archiveDevice_ = info.st_dev;
      archiveInode_ = info.st_ino;
      archiveExists_ = true;
    }
  }

  void Source(const std::string& source);
  std::vector<PackItem> items;

 private:
  void Add(const std::string& diskPath, const std::string& name);
  void Missing(const std::string& source, int number) {
    report_.problems.push_back({ArchiveProblemKind::kMissing, number, source});
  }

  const PackRequest& request_;
  ArchiveReport& report_;
  // Stored names already taken: the first source to claim a name wins, and later files of the same
  // name are dropped without a problem being reported.
  std::unordered_set<std::string> names_;
  bool archiveExists_ = false;
  dev_t archiveDevice_ = 0;
  ino_t archiveInode_ = 0;
};

// Only the last part of a source may hold a wildcard; it is matched against the sorted children of
// its folder.
void Gatherer::Source(const std::string& source) {
  if (source.empty()) {
    Missing(source, ENOENT);
    return;
  }
  const bool absolute = source.front() == '/';
  const size_t slash = source.rfind('/');
  const std::string folderPart = slash == std::string::npos ? "" : source.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? source : source.substr(slash + 1);
  const std::string folder = absolute ? folderPart : JoinPath(request_.baseFolder, folderPart);
  if (HasWildcard(last)) {
    // Counted before matching, so the check below also reports a wildcard whose matches were all
    // skipped by Add (pipes, the archive itself, names taken) as missing.
    const size_t before = items.size();
    std::vector<std::string> children;
    if (!SortedChildren(folder, children)) {
      Missing(source, errno);
      return;
    }
    for (const std::string& name : children) {
      if (MatchesWildcard(last, name))
        Add(JoinPath(folder, name), StoredEntryName(folderPart + name));
    }
    if (items.size() == before) Missing(source, ENOENT);
    return;
  }
  const std::string diskPath = absolute ? source : JoinPath(request_.baseFolder, source);
  struct stat info {};
  // A named source that cannot be looked at is reported here, because Add skips such paths
  // silently.
  if (lstat(diskPath.c_str(), &info) != 0) {
    Missing(source, errno);
    return;
  }
  Add(diskPath, StoredEntryName(source));
}

void Gatherer::Add(const std::string& diskPath, const std::string& name) {
  struct stat info {};
  // A path that vanished between listing and this call is skipped without a report.
  if (lstat(diskPath.c_str(), &info) != 0) return;
  // The archive never packs itself (a "*.*" source beside it would otherwise find it).
  if (archiveExists_ && info.st_dev == archiveDevice_ && info.st_ino == archiveInode_) return;
  std::string linkTarget;
  if (S_ISLNK(info.st_mode)) {
    // For zip, `info` is overwritten with the target's data, so the target's size, mode and time
    // are stored under the link's name.
    if (request_.kind.format == ArchiveFormat::kZip) {
      // Zip readers of other systems know no links: the file a link leads to is stored instead.
      // A link to a folder is not followed, which also keeps loops out.
      if (stat(diskPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    } else {
      char buffer[4096];
      const ssize_t length = readlink(diskPath.c_str(), buffer, sizeof buffer);
      // readlink neither ends the text with a zero nor says when it cut it; a result that fills
      // the whole buffer may be cut, so the link is skipped, as is an empty or failed one.
      if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return;
      linkTarget.assign(buffer, static_cast<size_t>(length));
    }
  }
  if (S_ISDIR(info.st_mode)) {
    // A folder gets its own entry, ending in "/", only when it has a name; an empty name packs its
    // children under their bare names.
    if (!name.empty() && names_.insert(name + "/").second) {
      items.push_back({diskPath, name + "/", info, {}});
    }
    std::vector<std::string> children;
    // An unreadable folder is recorded as a problem, but the folder entry added above stays among
    // the items.
    if (!SortedChildren(diskPath, children)) {
      report_.problems.push_back({ArchiveProblemKind::kUnreadable, errno, diskPath});
      return;
    }
    for (const std::string& child : children) {
      Add(JoinPath(diskPath, child), name.empty() ? child : name + "/" + child);
    }
    return;
  }
  // Pipes, devices and sockets are skipped: reading a pipe could wait for ever.
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return;
  // Files with an empty name or a name already taken are dropped here.
  if (name.empty() || !names_.insert(name).second) return;
  items.push_back({diskPath, name, info, std::move(linkTarget)});
}

// Writes one archive through libarchive: Open first, then WriteItem or CopyEntry per entry, then
// Finish; every failure is recorded in the report and returns false.
class Packer {
 public:
  Packer(const PackRequest& request, ArchiveReport& report)
      : request_(request), report_(report), buffer_(new char[kBufferSize]) {}

  bool Open(int fd);
  bool WriteItem(const PackItem& item);
  bool CopyEntry(archive* from, archive_entry* entry, const std::string& name);
  bool Finish();

 private:
  bool Failed(const std::string& name, int number) {
    report_.problems.push_back({ArchiveProblemKind::kWriteFailed, number, name});
    return false;
  }

  const PackRequest& request_;
  ArchiveReport& report_;
  Writer writer_;
  std::unique_ptr<char[]> buffer_;
  // Bytes written since the last call to the request's pump, counted across all items.
  size_t written_ = 0;
};

// Zip is written with UTF-8 names; anything else becomes a restricted pax tar with the requested
// compression, or none when the filter matches no case.
bool Packer::Open(int fd) {
  writer_.reset(WAGORA_LAZY(kArchiveLibrary, archive_write_new)());
  archive* w = writer_.get();
  if (!w) return Failed(request_.archivePath, ENOMEM);
  int r = ARCHIVE_OK;
  if (request_.kind.format == ArchiveFormat::kZip) {
    r = WAGORA_LAZY(kArchiveLibrary, archive_write_set_format_zip)(w);
    // Names go in UTF-8, and the writer then sets the flag that says so on every name that is not
    // plain ASCII: unzip, file managers and the archivers of today read them right. A name in a
    // code page carries no mark of which one, so every reader but one guesses wrong.
    if (r == ARCHIVE_OK) {
      r = WAGORA_LAZY(kArchiveLibrary, archive_write_set_format_option)(w, "zip", "hdrcharset",
                                                                        "UTF-8");
    }
  } else {
    r = WAGORA_LAZY(kArchiveLibrary, archive_write_set_format_pax_restricted)(w);
    if (r == ARCHIVE_OK) {
      switch (request_.kind.filter) {
        case ArchiveFilter::kGzip:
          r = WAGORA_LAZY(kArchiveLibrary, archive_write_add_filter_gzip)(w);
          break;
        case ArchiveFilter::kBzip2:
          r = WAGORA_LAZY(kArchiveLibrary, archive_write_add_filter_bzip2)(w);
          break;
        case ArchiveFilter::kCompress:
          r = WAGORA_LAZY(kArchiveLibrary, archive_write_add_filter_compress)(w);
          break;
        case ArchiveFilter::kXz:
          r = WAGORA_LAZY(kArchiveLibrary, archive_write_add_filter_xz)(w);
          break;
        default:
          break;
      }
    }
  }
  // The writer writes to the descriptor it is given; Open neither closes nor renames it.
  if (r == ARCHIVE_OK) r = WAGORA_LAZY(kArchiveLibrary, archive_write_open_fd)(w, fd);
  if (r != ARCHIVE_OK) return Failed(request_.archivePath, ErrnoOf(w, EINVAL));
  return true;
}

bool Packer::WriteItem(const PackItem& item) {
  archive* w = writer_.get();
  Entry entry(WAGORA_LAZY(kArchiveLibrary, archive_entry_new)());
  archive_entry* e = entry.get();
  const timespec& modified = item.info.st_mtim;
  WAGORA_LAZY(kArchiveLibrary, archive_entry_update_pathname_utf8)(e, item.name.c_str());
  WAGORA_LAZY(kArchiveLibrary, archive_entry_set_perm)(e, item.info.st_mode & 0777);
  WAGORA_LAZY(kArchiveLibrary, archive_entry_set_mtime)(e, modified.tv_sec, modified.tv_nsec);
  // The file is opened before the header is written, so a file that cannot be read stops the
  // archive before any of its entry is written.
  const bool isFile = S_ISREG(item.info.st_mode);
  if (S_ISDIR(item.info.st_mode)) {
    WAGORA_LAZY(kArchiveLibrary, archive_entry_set_filetype)(e, AE_IFDIR);
  } else if (S_ISLNK(item.info.st_mode)) {
    WAGORA_LAZY(kArchiveLibrary, archive_entry_set_filetype)(e, AE_IFLNK);
    WAGORA_LAZY(kArchiveLibrary, archive_entry_update_symlink_utf8)(e, item.linkTarget.c_str());
  } else {
    WAGORA_LAZY(kArchiveLibrary, archive_entry_set_filetype)(e, AE_IFREG);
    WAGORA_LAZY(kArchiveLibrary, archive_entry_set_size)(e, item.info.st_size);
  }
  UniqueFd file;
  if (isFile) {
    file = UniqueFd(open(item.diskPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) {
      report_.problems.push_back({ArchiveProblemKind::kUnreadable, errno, item.diskPath});
      return false;
    }
  }
  // Warnings are let through; only a failed or fatal header write stops.
  if (WAGORA_LAZY(kArchiveLibrary, archive_write_header)(w, e) < ARCHIVE_WARN) {
    return Failed(item.diskPath, ErrnoOf(w, EIO));
  }
  // Folders and links carry no data after their header.
  if (!isFile) return true;
  // Exactly the size the header announced is written: a file that grows meanwhile is cut, one
  // that shrinks is padded, so that the archive stays readable.
  int64_t remaining = item.info.st_size;
  while (remaining > 0) {
    // A 100000-byte file is read as 65536 bytes, then 34464.
    const size_t want = static_cast<size_t>(std::min<int64_t>(remaining, kBufferSize));
    ssize_t n = read(file.Get(), buffer_.get(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      report_.problems.push_back({ArchiveProblemKind::kUnreadable, errno, item.diskPath});
      return false;
    }
    if (n == 0) {
      std::fill_n(buffer_.get(), want, '\0');
      n = static_cast<ssize_t>(want);
    }
    if (WAGORA_LAZY(kArchiveLibrary, archive_write_data)(w, buffer_.get(), static_cast<size_t>(n)) <
        0) {
      return Failed(item.diskPath, ErrnoOf(w, EIO));
    }
    remaining -= n;
    written_ += static_cast<size_t>(n);
    // 8u << 20 is 8 MiB; with a pump set, it is called about every 8 MiB of data.
    if (request_.pump && written_ >= (8u << 20)) {
      written_ = 0;
      request_.pump();
    }
  }
  return true;
}

// `entry` is the old archive's current header, so time, mode and size come over unchanged; only
// its name is replaced by the decoded name, which the writer then stores in UTF-8.
bool Packer::CopyEntry(archive* from, archive_entry* entry, const std::string& name) {
  archive* w = writer_.get();
  WAGORA_LAZY(kArchiveLibrary, archive_entry_update_pathname_utf8)(entry, name.c_str());
  if (WAGORA_LAZY(kArchiveLibrary, archive_write_header)(w, entry) < ARCHIVE_WARN)
    return Failed(name, ErrnoOf(w, EIO));
  for (;;) {
    const la_ssize_t n =
        WAGORA_LAZY(kArchiveLibrary, archive_read_data)(from, buffer_.get(), kBufferSize);
    // Zero marks the end of this entry's data, not of the archive.
    if (n == 0) return true;
    if (n < 0) {
      // A failed read is blamed on the old archive, not on the entry's name.
      report_.problems.push_back(
          {ArchiveProblemKind::kDamaged, ErrnoOf(from, EILSEQ), request_.archivePath});
      return false;
    }
    if (WAGORA_LAZY(kArchiveLibrary, archive_write_data)(w, buffer_.get(), static_cast<size_t>(n)) <
        0) {
      return Failed(name, ErrnoOf(w, EIO));
    }
  }
}

// Closing writes what the format needs at its end, such as the zip's central directory; a failure
// here makes the whole archive unusable.
bool Packer::Finish() {
  archive* w = writer_.get();
  if (WAGORA_LAZY(kArchiveLibrary, archive_write_close)(w) != ARCHIVE_OK)
    return Failed(request_.archivePath, ErrnoOf(w, EIO));
  return true;
}

// Returns a null Reader when the reader cannot be made or the file cannot be opened as a zip.
Reader OpenZip(const std::string& path) {
  Reader a(WAGORA_LAZY(kArchiveLibrary, archive_read_new)());
  if (!a) return a;
  WAGORA_LAZY(kArchiveLibrary, archive_read_support_format_zip)(a.get());
  if (WAGORA_LAZY(kArchiveLibrary, archive_read_open_filename)(a.get(), path.c_str(),
                                                               kBufferSize) != ARCHIVE_OK)
    a.reset();
  return a;
}

// The names of an existing zip archive, decoded; nothing when it cannot be read to its end.
std::optional<std::vector<std::string>> ZipNames(const std::string& path,
                                                 const EntryNameCodec& codec, int& number) {
  // The names are read in a pass of their own, so that a damaged old archive is found before
  // anything is written.
  Reader a = OpenZip(path);
  if (!a) {
    number = EILSEQ;
    return std::nullopt;
  }
  std::vector<std::string> names;
  archive_entry* entry = nullptr;
  for (;;) {
    const int r = WAGORA_LAZY(kArchiveLibrary, archive_read_next_header)(a.get(), &entry);
    if (r == ARCHIVE_EOF) return names;
    if (r < ARCHIVE_WARN) {
      number = ErrnoOf(a.get(), EILSEQ);
      return std::nullopt;
    }
    const char* raw = WAGORA_LAZY(kArchiveLibrary, archive_entry_pathname)(entry);
    // Decoded with the request's codec so they can be matched against the stored names of the new
    // items.
    names.push_back(EntryNameToUtf8(raw ? raw : "", codec.legacyToUtf8));
  }
}

}  // namespace

ArchiveReport PackArchive(const PackRequest& request) {
  ArchiveReport report;
  Gatherer gatherer(request, report);
  for (const std::string& source : request.sources) gatherer.Source(source);
  // A missing source stops everything before the archive is touched.
  if (!report.problems.empty()) return report;
  if (!kArchiveLibrary.Loaded()) {
    report.problems.push_back({ArchiveProblemKind::kUnsupported, ENOTSUP, request.archivePath});
    return report;
  }

  const bool isZip = request.kind.format == ArchiveFormat::kZip;
  struct stat existing {};
  const bool exists = stat(request.archivePath.c_str(), &existing) == 0;
  // An existing folder or other non-file at the archive path is refused.
  if (exists && !S_ISREG(existing.st_mode)) {
    report.problems.push_back({ArchiveProblemKind::kWriteFailed, EISDIR, request.archivePath});
    return report;
  }
  // A zip archive is added to: its entries are kept unless a source replaces them.
  std::vector<std::string> oldNames;
  if (isZip && exists) {
    int number = 0;
    auto names = ZipNames(request.archivePath, request.codec, number);
    if (!names) {
      report.problems.push_back({ArchiveProblemKind::kNotArchive, number, request.archivePath});
      return report;
    }
    oldNames = std::move(*names);
  }
  // A replaced archive keeps its permissions.
  AtomicFile file(request.archivePath, 0666);
  if (!file.Valid()) {
    report.problems.push_back(
        {ArchiveProblemKind::kWriteFailed, file.Error(), request.archivePath});
    return report;
  }

  // The block ends the packer's life, freeing its writer, before the file is committed or
  // discarded.
  bool ok = true;
  {
    Packer packer(request, report);
    ok = packer.Open(file.Fd());
    std::unordered_map<std::string, size_t> newByName;
    // Stored names are already unique, so each maps to exactly one item.
    for (size_t i = 0; i < gatherer.items.size(); ++i) newByName.emplace(gatherer.items[i].name, i);
    std::vector<bool> done(gatherer.items.size(), false);
    // Old entries are walked in order: an entry whose name a new item has is replaced at its
    // place, any other is copied as it is.
    if (ok && isZip && exists) {
      Reader old = OpenZip(request.archivePath);
      archive_entry* entry = nullptr;
      for (size_t index = 0; ok && old; ++index) {
        const int r = WAGORA_LAZY(kArchiveLibrary, archive_read_next_header)(old.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // More entries on this second read than on the first means the archive cannot be trusted.
        if (r < ARCHIVE_WARN || index >= oldNames.size()) {
          report.problems.push_back(
              {ArchiveProblemKind::kDamaged, ErrnoOf(old.get(), EILSEQ), request.archivePath});
          ok = false;
          break;
        }
        const std::string& name = oldNames[index];
        if (const auto hit = newByName.find(name); hit != newByName.end()) {
          // A replaced entry keeps its place in the archive.
          if (!done[hit->second]) ok = packer.WriteItem(gatherer.items[hit->second]);
          // Marked even when the item was already written, so a later old entry of the same name
          // is dropped rather than copied.
          done[hit->second] = true;
        } else {
          ok = packer.CopyEntry(old.get(), entry, name);
        }
      }
      // A null reader here means the second open of the old archive failed.
      if (!old) {
        report.problems.push_back({ArchiveProblemKind::kNotArchive, EILSEQ, request.archivePath});
        ok = false;
      }
    }
    // New items that replaced nothing are added after the old entries, in gathering order. For an
    // old archive holding a.txt and b.txt, with sources b.txt and c.txt, the result is a.txt
    // copied, b.txt new in its old place, then c.txt.
    for (size_t i = 0; ok && i < gatherer.items.size(); ++i) {
      if (!done[i]) ok = packer.WriteItem(gatherer.items[i]);
    }
    ok = ok && packer.Finish();
  }
  // On any failure the temporary file is dropped and the old archive, if any, is left as it was.
  if (!ok) {
    file.Discard();
  } else if (const int error = file.Commit()) {
    report.problems.push_back({ArchiveProblemKind::kWriteFailed, error, request.archivePath});
  }
  return report;
}

}  // namespace wagora::platform
