// The kind of an archive by its name, legacy entry names, and the sources of 圧縮.
#include "commands/archive_sources.h"

#include "encoding/cp932.h"
#include "engine/api.h"

namespace wagora {

namespace {

bool IsSeparator(char16_t c) {
  return c == u'/' || c == u'\\';
}

size_t LastSeparator(ustring_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return ustring_view::npos;
}

// The folder part of a path: up to and including its last separator.
ustring_view FolderPart(ustring_view path) {
  const size_t slash = LastSeparator(path);
  return slash == ustring_view::npos ? ustring_view() : path.substr(0, slash + 1);
}

bool IsFullPath(ustring_view path) {
  return !path.empty() && IsSeparator(path.front());
}

// The longest folder every path lies in, cut after a separator. Separators compare alike.
ustring CommonFolder(const std::vector<ustring>& paths) {
  ustring_view common = FolderPart(paths.front());
  for (const ustring& path : paths) {
    const ustring_view folder = FolderPart(path);
    size_t same = 0;
    while (same < common.size() && same < folder.size() &&
           (common[same] == folder[same] ||
            (IsSeparator(common[same]) && IsSeparator(folder[same])))) {
      ++same;
    }
    common = FolderPart(common.substr(0, same));
  }
  return ustring(common);
}

ustring JoinFolder(ustring_view folder, ustring_view rest) {
  if (folder.empty()) return ustring(rest);
  ustring joined(folder);
  if (!IsSeparator(joined.back()) && !rest.empty()) joined += u'/';
  joined += rest;
  return joined;
}

std::string LegacyToUtf8(std::string_view bytes) {
  // Some readers turn every "\" of a name into "/" before it is decoded, which splits a character
  // whose second byte is 0x5C. A lead byte is never followed by "/" otherwise, so the byte is
  // put back.
  std::string repaired(bytes);
  for (size_t i = 0; i + 1 < repaired.size(); ++i) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(repaired[i]))) continue;
    if (repaired[i + 1] == '/') repaired[i + 1] = '\\';
    ++i;
  }
  return ToUtf8(DecodeCp932(repaired));
}

}  // namespace

const platform::EntryNameCodec& CodePage932EntryNames() {
  static constexpr platform::EntryNameCodec kCodec{LegacyToUtf8, "CP932"};
  return kCodec;
}

ustring UpperExtension(ustring_view name) {
  const size_t slash = LastSeparator(name);
  const ustring_view file = slash == ustring_view::npos ? name : name.substr(slash + 1);
  const size_t dot = file.rfind(u'.');
  if (dot == ustring_view::npos) return {};
  ustring extension(file.substr(dot + 1));
  for (char16_t& c : extension) {
    if (c >= u'a' && c <= u'z') c -= u'a' - u'A';
  }
  return extension;
}

platform::ArchiveKind ArchiveKindOfName(ustring_view name) {
  using platform::ArchiveFilter;
  using platform::ArchiveFormat;
  struct Row {
    std::u16string_view extension;
    ArchiveFormat format;
    ArchiveFilter filter;
  };
  // The tar family also answers to the usual Linux names of compressed tar files; 7z is read too.
  static constexpr Row kRows[] = {
      {u"LZH", ArchiveFormat::kLzh, ArchiveFilter::kNone},
      {u"CAB", ArchiveFormat::kCab, ArchiveFilter::kNone},
      {u"ZIP", ArchiveFormat::kZip, ArchiveFilter::kNone},
      {u"TAR", ArchiveFormat::kTar, ArchiveFilter::kNone},
      {u"TAZ", ArchiveFormat::kTar, ArchiveFilter::kCompress},
      {u"Z", ArchiveFormat::kTar, ArchiveFilter::kCompress},
      {u"TGZ", ArchiveFormat::kTar, ArchiveFilter::kGzip},
      {u"GZ", ArchiveFormat::kTar, ArchiveFilter::kGzip},
      {u"TB2", ArchiveFormat::kTar, ArchiveFilter::kBzip2},
      {u"TBZ", ArchiveFormat::kTar, ArchiveFilter::kBzip2},
      {u"TBZ2", ArchiveFormat::kTar, ArchiveFilter::kBzip2},
      {u"BZ2", ArchiveFormat::kTar, ArchiveFilter::kBzip2},
      {u"TXZ", ArchiveFormat::kTar, ArchiveFilter::kXz},
      {u"XZ", ArchiveFormat::kTar, ArchiveFilter::kXz},
      {u"GCA", ArchiveFormat::kGca, ArchiveFilter::kNone},
      {u"RAR", ArchiveFormat::kRar, ArchiveFilter::kNone},
      {u"7Z", ArchiveFormat::kSevenZip, ArchiveFilter::kNone},
  };
  const ustring extension = UpperExtension(name);
  for (const Row& row : kRows) {
    if (extension == row.extension) return {row.format, row.filter};
  }
  return {};
}

ArchiveSources ArchiveSourcesOf(ustring_view source, ustring_view baseFolder) {
  ArchiveSources sources;
  if (NextSeparator(source, 0, true) != 0) {
    for (const ustring& cell : SplitCells(source)) {
      ustring name = TrimAllBlanks(cell);
      if (!name.empty()) sources.names.push_back(std::move(name));
    }
    if (sources.names.empty()) return sources;
    // Names are stored after the folder they all share. Relative names still start from the
    // から folder when one is given.
    const ustring common = CommonFolder(sources.names);
    for (ustring& name : sources.names) name.erase(0, common.size());
    sources.baseFolder = IsFullPath(common) ? common : JoinFolder(baseFolder, common);
    return sources;
  }
  if (IsFullPath(source)) {
    const ustring_view folder = FolderPart(source);
    const ustring_view file = source.substr(folder.size());
    sources.baseFolder = ustring(folder);
    sources.names.emplace_back(file.empty() ? ustring_view(u"*.*") : file);
    return sources;
  }
  sources.baseFolder = ustring(baseFolder);
  sources.names.emplace_back(source);
  return sources;
}

}  // namespace wagora
