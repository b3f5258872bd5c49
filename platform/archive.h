// Archives through libarchive: what a file holds, packing files into zip and tar archives, and
// unpacking every readable format into a folder without letting an entry leave it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wagora::platform {

enum class ArchiveFormat { kNone, kLzh, kZip, kCab, kTar, kRar, kGca, kSevenZip };

// The compression around a tar archive (or around a single compressed file).
enum class ArchiveFilter { kNone, kGzip, kBzip2, kCompress, kXz, kOther };

struct ArchiveKind {
  ArchiveFormat format = ArchiveFormat::kNone;
  ArchiveFilter filter = ArchiveFilter::kNone;
};

// What an existing file holds, judged by its content; kNone for anything else, a missing file
// included. A single compressed file (a .gz of one document) counts as the tar family, whose tools
// unpack it too.
ArchiveKind DetectArchiveKind(const std::string& path);

// Entry names in headers that do not say their character set (zip without the UTF-8 flag, lzh,
// cab, old tar) are in the legacy code page of the machines that wrote them. The caller supplies
// that code page for reading; names that are valid UTF-8 are taken as UTF-8. Names are always
// written in UTF-8 (in zip with the flag that says so).
struct EntryNameCodec {
  std::string (*legacyToUtf8)(std::string_view bytes) = nullptr;
  // The code page's iconv name, for the formats whose reader must convert names itself.
  const char* charset = nullptr;
};

enum class ArchiveProblemKind {
  kMissing,      // a source file or the archive itself does not exist
  kNotArchive,   // the archive cannot be read as any format (or is damaged from the start)
  kDamaged,      // the archive ends early or its data is corrupt
  kUnsupported,  // a format or entry that cannot be handled (encrypted, device, gca)
  kUnsafeName,   // an entry names a place outside the target folder
  kUnsafeLink,   // a link entry points outside the target folder
  kThroughLink,  // an entry would be written through a link
  kWriteFailed,  // the file system refused a write
  kUnreadable,   // a source file or folder cannot be read
};

struct ArchiveProblem {
  ArchiveProblemKind kind;
  int errorNumber;   // an errno value
  std::string name;  // the entry or file concerned (UTF-8), possibly empty
};

// The outcome of packing or unpacking: no problems means complete success. The first problem's
// number is the one reported as the error number.
struct ArchiveReport {
  std::vector<ArchiveProblem> problems;
  int ErrorNumber() const { return problems.empty() ? 0 : problems.front().errorNumber; }
};

struct PackRequest {
  std::string archivePath;
  ArchiveKind kind;  // kZip or kTar with its filter
  // Sources are found relative to this folder (the current folder when empty) and stored under
  // the names they are given by, folders with everything below them. The last step of a source
  // may hold the wildcards "*" and "?"; "*.*" matches every name.
  std::string baseFolder;
  std::vector<std::string> sources;
  EntryNameCodec codec;
  void (*pump)() = nullptr;  // called now and then so that windows stay responsive
};

// Zip archives are added to (entries of the same name replaced), tar archives made anew. The
// archive is written beside its final name and renamed over it, so a failure leaves any earlier
// archive untouched. Nothing is written when a source is missing.
ArchiveReport PackArchive(const PackRequest& request);

// Unpacks every entry into `folder` (created when missing; when the unpacking fails, the folders
// it created are removed again if they stayed empty). Each file is written under a temporary
// name and renamed, so a damaged entry leaves no partial file. Entries that would land outside the
// folder, links pointing outside it, and entries that would be written through a link are refused
// and reported; the rest are unpacked.
ArchiveReport UnpackArchive(const std::string& archivePath, const std::string& folder,
                            const EntryNameCodec& codec, void (*pump)() = nullptr);

}  // namespace wagora::platform
