// Paths, wildcard patterns, listings and encoded text files shared by the file functions and
// commands.
#include "commands/files_common.h"

#include <cerrno>

#include "encoding/cp932.h"
#include "encoding/japanese.h"
#include "engine/api.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// The UTF-8 byte-order mark, recognised and stripped on reading; the UTF-8 branch of
// WriteEncodedFile does not add it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// ENOTDIR counts as missing: "a.txt/b", where a.txt is a file, is reported as not found rather
// than as unopenable.
bool IsMissing(int error) {
  return error == ENOENT || error == ENOTDIR;
}

// Whether one character matches the pattern's token at `p`; `p` moves past the token.
bool TokenMatches(ustring_view pattern, size_t& p, char16_t c, WildcardStyle style) {
  const char16_t token = pattern[p];
  if (token == u'?') {
    ++p;
    return true;
  }
  // "#" and bracket sets are wildcards only in the listing style; in the search style they match
  // themselves.
  if (style == WildcardStyle::kListing && token == u'#') {
    ++p;
    return c >= u'0' && c <= u'9';
  }
  // A set such as "[a-c]" or "[!0-9]" matches one character, and a leading "!" negates it.
  if (style == WildcardStyle::kListing && token == u'[') {
    const size_t close = pattern.find(u']', p + 1);
    if (close != ustring_view::npos) {
      ustring_view list = pattern.substr(p + 1, close - p - 1);
      p = close + 1;
      const bool negate = !list.empty() && list.front() == u'!';
      if (negate) list.remove_prefix(1);
      bool found = false;
      for (size_t i = 0; i < list.size() && !found; ++i) {
        // A "-" between two characters makes a range; at either end it is literal, so "[a-]"
        // matches "a" or "-".
        if (i + 2 < list.size() && list[i + 1] == u'-') {
          found = c >= list[i] && c <= list[i + 2];
          i += 2;
        } else {
          found = c == list[i];
        }
      }
      // Negation flips the answer: "[!0-9]" matches "x" and not "5".
      return found != negate;
    }
    // An unclosed "[" stands for itself.
  }
  // "*" never reaches this point, since MatchesWildcard handles it before calling.
  ++p;
  return c == token;
}

// Reads UTF-8 exactly when it is well formed (characters beyond the basic plane included);
// broken input goes through the lenient decoder, which drops what it cannot read.
ustring DecodeUtf8File(std::string_view bytes) {
  // The mark is dropped before validation so that it is not decoded as a character.
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  return IsValidUtf8(bytes) ? FromUtf8(bytes) : DecodeUtf8(bytes);
}

// The EUC-JP and JIS decoders turn every LF into CR LF, so a CR already in front of it would be
// doubled: a file written with CR LF would not read back as it was written. Neither encoding uses
// the bytes CR and LF inside a character, so they can be taken apart as bytes.
std::string WithoutCrBeforeLf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // "a\r\nb" becomes "a\nb"; a CR not followed by LF is kept.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(bytes[i]);
  }
  return out;
}

// Puts a CR before every LF that lacks one, so "a\nb\r\nc" becomes "a\r\nb\r\nc"; lone CRs stay.
// The first pass counts those LFs, so text with none is returned untouched and otherwise the
// output is sized exactly.
ustring WithCrLf(ustring text) {
  size_t lone = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kLF && (i == 0 || text[i - 1] != kCR)) ++lone;
  }
  if (lone == 0) return text;
  ustring out;
  out.reserve(text.size() + lone);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kLF && (i == 0 || text[i - 1] != kCR)) out.push_back(kCR);
    out.push_back(text[i]);
  }
  return out;
}

// Lists a folder's matching files, then descends into every subfolder, giving each file its path
// from the starting folder, such as "sub/a.txt". A name is repeated once per pattern it matches.
// `ancestors` holds the canonical paths of the current chain, and a subfolder that resolves to one
// of them is skipped. A folder that cannot be listed adds nothing.
void ListTree(const std::string& folder, const ustring& prefix,
              const std::vector<ustring>& patterns, std::vector<std::string>& ancestors,
              std::vector<ustring>& out) {
  const auto files = ListMatching(folder, patterns, false, WildcardStyle::kListing);
  if (!files) return;
  for (const ListedName& file : *files) {
    for (size_t k = 0; k < file.times; ++k) out.push_back(prefix + file.name);
  }
  // Subfolders are listed with no patterns, so each one is entered whatever the file patterns are.
  const auto folders = ListMatching(folder, {}, true, WildcardStyle::kListing);
  if (!folders) return;
  for (const ListedName& sub : *folders) {
    const std::string path = folder + ToUtf8(sub.name) + "/";
    const std::string canonical = platform::CanonicalPath(path);
    bool loop = false;
    for (const std::string& ancestor : ancestors) loop = loop || ancestor == canonical;
    if (loop) continue;
    ancestors.push_back(canonical);
    ListTree(path, prefix + sub.name + u"/", patterns, ancestors, out);
    ancestors.pop_back();
  }
}

}  // namespace

bool IsPathSeparator(char16_t c) {
  return c == u'/' || c == u'\\';
}

// Keeps the trailing separator: "a\\b.txt" gives "a\\", and a name without separators gives the
// empty text.
ustring FolderPartOf(ustring_view path) {
  const size_t cut = path.find_last_of(u"/\\");
  return cut == ustring_view::npos ? ustring() : ustring(path.substr(0, cut + 1));
}

// "a/b.txt" gives "b.txt"; "a/" gives the empty text.
ustring NamePartOf(ustring_view path) {
  const size_t cut = path.find_last_of(u"/\\");
  return ustring(cut == ustring_view::npos ? path : path.substr(cut + 1));
}

bool HasFolderPart(ustring_view path) {
  return path.find_last_of(u"/\\") != ustring_view::npos;
}

// Only "*" and "?" count here, not the listing style's "#" or bracket sets.
bool HasWildcards(ustring_view text) {
  return text.find_first_of(u"*?") != ustring_view::npos;
}

// Matching is case-sensitive, and the callers here lower both the name and the pattern. In the
// search style "*.*" matches any name, and a trailing "." means no extension: "abc*." matches
// "abcd" but not "abc.txt". Otherwise "*" matches any run of characters and each other token
// matches one character.
bool MatchesWildcard(ustring_view name, ustring_view pattern, WildcardStyle style) {
  if (style == WildcardStyle::kSearch) {
    if (pattern == u"*.*") return true;
    if (pattern.size() > 1 && pattern.back() == u'.') {
      if (name.find(u'.') != ustring_view::npos) return false;
      pattern.remove_suffix(1);
    }
  }
  // One token consumes one character, so remembering the last "*" is enough to backtrack.
  size_t n = 0;
  size_t p = 0;
  size_t starPattern = ustring_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    // At a "*", the positions after it are remembered, and matching carries on as if it matched
    // nothing.
    if (p < pattern.size() && pattern[p] == u'*') {
      starPattern = ++p;
      starName = n;
      continue;
    }
    size_t next = p;
    if (p < pattern.size() && TokenMatches(pattern, next, name[n], style)) {
      p = next;
      ++n;
      continue;
    }
    // On a mismatch the last "*" takes one more character: "a*c" against "abxc" lets "*" take "b",
    // then "bx", until "c" lines up. If no "*" has been seen, the mismatch is final.
    if (starPattern == ustring_view::npos) return false;
    p = starPattern;
    n = ++starName;
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

std::vector<ustring> PatternsOf(ustring_view text) {
  const ustring lowered = platform::ToLowerCase(NamePartOf(text));
  std::vector<ustring> patterns;
  size_t begin = 0;
  while (begin <= lowered.size()) {
    size_t end = lowered.find(u';', begin);
    if (end == ustring::npos) end = lowered.size();
    if (end > begin) patterns.push_back(lowered.substr(begin, end - begin));
    begin = end + 1;
  }
  return patterns;
}

// Keeps the entries of one kind, files or folders, in the order ListFolder gives them. With no
// patterns each entry counts once; otherwise `times` is the number of patterns its lowered name
// matches, and entries that match none are dropped. The names keep their case. A folder that
// cannot be listed answers nullopt, which the callers here treat as nothing listed.
std::optional<std::vector<ListedName>> ListMatching(const std::string& folder,
                                                    const std::vector<ustring>& patterns,
                                                    bool folders, WildcardStyle style) {
  std::vector<platform::FolderEntry> entries;
  if (platform::ListFolder(folder, entries) != 0) return std::nullopt;
  std::vector<ListedName> listed;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.isFolder != folders) continue;
    ListedName item{FromUtf8(entry.name), entry.isFolder, 1};
    if (!patterns.empty()) {
      const ustring lowered = platform::ToLowerCase(item.name);
      item.times = 0;
      for (const ustring& pattern : patterns) {
        if (MatchesWildcard(lowered, pattern, style)) ++item.times;
      }
      if (item.times == 0) continue;
    }
    listed.push_back(std::move(item));
  }
  return listed;
}

std::vector<ustring> AllFilesUnder(const std::string& folder,
                                   const std::vector<ustring>& patterns) {
  std::vector<ustring> out;
  std::string start = folder;
  // A trailing "/" is added so that ListTree can append names directly: "docs" becomes "docs/". An
  // empty folder stays empty and is canonicalised as "." for the loop check.
  if (!start.empty() && start.back() != '/') start += '/';
  std::vector<std::string> ancestors = {platform::CanonicalPath(start.empty() ? "." : start)};
  ListTree(start, u"", patterns, ancestors, out);
  return out;
}

// "utf8" becomes "ＵＴＦ８", so encoding words match in any case or width.
ustring EncodingWordOf(ustring_view word) {
  return platform::ToFullWidth(platform::ToUpperCase(word));
}

// On failure a warning is shown and the text "{no}" is returned in place of content. For EUC-JP
// and JIS the CR before each LF is removed so that the decoders' CR LF output is not doubled; any
// other code is read as UTF-8 and its line breaks are made CR LF.
ustring ReadEncodedFile(ustring_view path, int code) {
  std::string bytes;
  const int error = platform::ReadWholeFile(platform::NativePath(path), bytes, kMaxTextFileBytes);
  if (error != 0) {
    if (IsMissing(error)) {
      ShowCatalogueError(
          code == kEncodedEuc ? ErrorId::FileNotFoundQuoteHint : ErrorId::FileNotFound,
          kIconWarning, path);
    } else {
      ShowCatalogueError(ErrorId::CannotOpen, kIconWarning, path);
    }
    return u"{no}";
  }
  switch (code) {
    case kEncodedEuc:
      return DecodeEuc(WithoutCrBeforeLf(bytes));
    case kEncodedJis:
      return DecodeJis(WithoutCrBeforeLf(bytes));
    default:
      return WithCrLf(DecodeUtf8File(bytes));
  }
}

// Answers WriteWholeFile's error code, zero on success. Any code other than EUC-JP or JIS writes
// UTF-8 without a byte-order mark.
int WriteEncodedFile(ustring_view text, int code, ustring_view path) {
  std::string bytes;
  switch (code) {
    case kEncodedEuc:
      bytes = EncodeEuc(text);
      break;
    case kEncodedJis:
      bytes = EncodeJis(text);
      break;
    default:
      // Characters beyond the basic plane are written as the four-byte forms other programs read.
      bytes = ToUtf8(text);
      break;
  }
  return platform::WriteWholeFile(platform::NativePath(path), bytes);
}

// Only a leading byte-order mark selects UTF-8; everything else, UTF-8 without the mark included,
// is decoded as code page 932. Line breaks come out as CR LF either way.
ustring DecodeTextFile(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return WithCrLf(DecodeUtf8File(bytes));
  return WithCrLf(DecodeCp932(bytes));
}

// The limit is passed to ReadWholeFile. On failure a warning is shown, with different messages for
// a missing file and for other errors, and the answer is nullopt.
std::optional<std::string> ReadFileReporting(ustring_view path, size_t limit) {
  std::string bytes;
  const int error = platform::ReadWholeFile(platform::NativePath(path), bytes, limit);
  if (error == 0) return bytes;
  if (IsMissing(error)) {
    ShowCatalogueError(path == u"0" ? ErrorId::FileNotFoundQuoteHint : ErrorId::FileNotFound,
                       kIconWarning, path);
  } else {
    ShowCatalogueError(ErrorId::CannotOpen, kIconWarning, path);
  }
  return std::nullopt;
}

// Path-related and permission errors name the path as a bad or read-only folder; any other error
// shows the text DescribeFileError gives for the code instead of the path.
void ReportWriteFailure(int error, ustring_view path) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EACCES:
    case EPERM:
    case EROFS:
      ShowCatalogueError(ErrorId::InvalidOrReadOnlyFolder, kIconError, path);
      break;
    default:
      ShowCatalogueError(ErrorId::CannotSave, kIconError, platform::DescribeFileError(error));
      break;
  }
}

// An empty text is an empty list of bytes, not a failure. Each cell is rounded and must lie in 0
// to 255, so the cells 0 and 255 give two bytes. A cell that is not a number sets `badCell`; an
// out-of-range value fails with `badCell` false. The negated test also rejects NaN.
std::optional<std::string> ByteListBytes(ustring_view text, bool& badCell) {
  badCell = false;
  std::string bytes;
  if (text.empty()) return bytes;
  const std::vector<ustring> cells = SplitCells(text);
  bytes.reserve(cells.size());
  for (const ustring& cell : cells) {
    const auto number = ParseNumber(cell);
    if (!number) {
      badCell = true;
      return std::nullopt;
    }
    const double value = RoundHalfEven(*number);
    if (!(value >= 0 && value <= 255)) return std::nullopt;
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(value)));
  }
  return bytes;
}

// Negative sizes give the empty text, and sizes under 1024 are shown in bytes. Larger sizes are
// cut, not rounded, to hundredths of the largest unit, up to EB, that keeps the whole part under
// 1024, and shown with three significant digits: 1536 gives "1.50 KB", 10240 gives "10.0 KB" and
// 153600 gives "150 KB".
ustring ByteSizeText(int64_t bytes) {
  if (bytes < 0) return {};
  if (bytes < 1024) return IntToText(bytes) + u" バイト";
  static constexpr const char16_t* kUnits[] = {u"KB", u"MB", u"GB", u"TB", u"PB", u"EB"};
  size_t unit = 0;
  // 128-bit arithmetic keeps bytes * 100 from overflowing for sizes near the int64 limit.
  __int128 divisor = 1024;
  while (unit + 1 < std::size(kUnits) && bytes / divisor >= 1024) {
    divisor *= 1024;
    ++unit;
  }
  // Hundredths of the unit, cut; a value that would need four digits moves to the next unit.
  __int128 hundredths = static_cast<__int128>(bytes) * 100 / divisor;
  // 1048575 bytes is 1023.99 KB, whose whole part has four digits, so it moves to the next unit
  // and shows as "0.99 MB".
  if (hundredths >= 100000 && unit + 1 < std::size(kUnits)) {
    divisor *= 1024;
    ++unit;
    hundredths = static_cast<__int128>(bytes) * 100 / divisor;
  }
  const long long whole = static_cast<long long>(hundredths / 100);
  const int fraction = static_cast<int>(hundredths % 100);
  ustring text = IntToText(whole);
  if (hundredths < 1000) {
    text += u'.';
    text += static_cast<char16_t>(u'0' + fraction / 10);
    text += static_cast<char16_t>(u'0' + fraction % 10);
  } else if (hundredths < 10000) {
    text += u'.';
    text += static_cast<char16_t>(u'0' + fraction / 10);
  }
  return text + u" " + kUnits[unit];
}

}  // namespace wagora
