// Names of archive entries: header bytes read as UTF-8 text, names reduced to safe folder steps,
// names as they are stored when packing, and the wildcards of packing sources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wagora {

// A header name as UTF-8: valid UTF-8 stays, anything else is read in the legacy code page. A
// "\" separates folders like "/" (it is converted after decoding, so that a code-page character
// whose second byte is 0x5C stays whole).
std::string EntryNameToUtf8(std::string_view raw,
                            std::string (*legacyToUtf8)(std::string_view bytes));

// The folder steps of an entry name below the target folder, with empty and "." steps dropped.
// Nothing when the name is absolute ("/x", or a drive as in "C:/x") or has a ".." step; an empty
// list when the name is the target folder itself.
std::optional<std::vector<std::string>> SafeEntrySteps(std::string_view utf8);

// A packing source's name as it is stored: a leading "/" and every "." and ".." step dropped, so
// that an archive never holds a name that climbs. Steps are joined by "/".
std::string StoredEntryName(std::string_view path);

// Steps [0, count) joined by "/".
std::string JoinSteps(const std::vector<std::string>& steps, size_t count);

// Whether a file name matches a pattern of "*" (any run) and "?" (one character), comparing
// Latin letters without regard to case. "*.*" matches every name, dots or not.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
bool HasWildcard(std::string_view text);

}  // namespace wagora
