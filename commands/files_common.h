// What the file functions and the file commands share: cutting paths, wildcard patterns, listings,
// and reading and writing text files in the encodings the language names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace wagora {

// Paths are cut at "/" and at "\" alike.
bool IsPathSeparator(char16_t c);
// The text up to and including its last separator (empty when it has none).
ustring FolderPartOf(ustring_view path);
// The text after its last separator (the whole text when it has none).
ustring NamePartOf(ustring_view path);
bool HasFolderPart(ustring_view path);

// Wildcard comparisons, on names and patterns already in lower case. The listing style knows "*",
// "?", "#" (a digit) and "[...]" lists with ranges and "!"; the search style knows only "*" and
// "?", where "*.*" matches every name and a pattern ending in "." matches names without one.
enum class WildcardStyle { kListing, kSearch };
bool MatchesWildcard(ustring_view name, ustring_view pattern, WildcardStyle style);
bool HasWildcards(ustring_view text);

// The patterns after the last separator, lower-cased and split at ";" (none when that part is
// empty).
std::vector<ustring> PatternsOf(ustring_view text);

// The entries of a folder that a listing keeps, with the number of patterns each matched (1
// without patterns). The folder may be empty (the current folder).
struct ListedName {
  ustring name;
  bool isFolder = false;
  size_t times = 1;
};
std::optional<std::vector<ListedName>> ListMatching(const std::string& folder,
                                                    const std::vector<ustring>& patterns,
                                                    bool folders, WildcardStyle style);

// Every file matching the patterns in a folder and, recursively, its sub-folders, as paths
// relative to it ("sub/b.txt"); a file is listed once per pattern it matches. Linked folders
// that lead back into the tree are not entered twice.
std::vector<ustring> AllFilesUnder(const std::string& folder, const std::vector<ustring>& patterns);

// An encoding word as the file commands compare it: upper case, then full width.
ustring EncodingWordOf(ustring_view word);

// Codes of the encoded file forms.
enum EncodedFileCode { kEncodedEuc = 0, kEncodedJis = 1, kEncodedUtf8 = 2 };

// Reads a file in EUC-JP, JIS or UTF-8. A failure is reported (201, or 204 for EUC-JP, when the
// file is missing; 210 otherwise) and the result is "{no}".
ustring ReadEncodedFile(ustring_view path, int code);
// Replaces a file with the text in EUC-JP, JIS or UTF-8; answers 0 or the errno value.
int WriteEncodedFile(ustring_view text, int code, ustring_view path);

// The text of a file read without an encoding word: code page 932, or UTF-8 when the file starts
// with a byte-order mark; every lone LF becomes CR LF.
ustring DecodeTextFile(std::string_view bytes);

// Reads a whole file for the reading functions; a failure is reported with message 201 (204 when
// the path is "0", the value of a path written without 「」 that was computed as a division) or
// 210, with the warning icon.
std::optional<std::string> ReadFileReporting(ustring_view path, size_t limit);

// Reports a failed write with message 202 (a name that cannot be written) or 203.
void ReportWriteFailure(int error, ustring_view path);

// The bytes of a byte list ("65,66"). Nothing when a cell is not a number (`badCell` set) or lies
// outside 0 to 255 (`badCell` clear). The empty text is no bytes.
std::optional<std::string> ByteListBytes(ustring_view text, bool& badCell);

// A byte count in the short form of the locale's file sizes: "532 バイト", "1.50 KB", "15.2 MB",
// "150 GB", three significant digits, cut rather than rounded. Negative counts give nothing.
ustring ByteSizeText(int64_t bytes);

// Size limits of files read into values: a text file, and a file read as a byte list (about four
// characters per byte).
inline constexpr size_t kMaxTextFileBytes = size_t{256} << 20;
inline constexpr size_t kMaxByteListFileBytes = size_t{32} << 20;

}  // namespace wagora
