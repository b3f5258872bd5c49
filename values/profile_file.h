// Settings files (key=value lines under [section] headers) read by the profile rules, and the
// current settings file of the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace wagora {

// A settings file held as its lines, so that a writer can change one entry and keep every other
// line (comments, order, blank lines) as it was.
//
// The profile rules: section names and keys compare without regard to letter case; blanks and
// tabs around names and values do not count; a value enclosed in a pair of double or single
// quotes loses them; the first section and the first key of a name win; a line without "=" is a
// key with an empty value.
class ProfileText {
 public:
  explicit ProfileText(ustring_view text);

  // The value of a key, or nothing when the section or the key is missing.
  std::optional<ustring> Value(ustring_view section, ustring_view key) const;

  const std::vector<ustring>& Lines() const { return lines_; }

  // Changes by the profile rules. A key is written as "key=value" in place of its line, or after
  // the last entry of its section; a missing section is added at the end. Removing answers
  // whether something was there.
  void SetValue(ustring_view section, ustring_view key, ustring_view value);
  bool RemoveKey(ustring_view section, ustring_view key);
  bool RemoveSection(ustring_view section);

  // The lines joined, each ended by `lineEnd`.
  ustring Text(ustring_view lineEnd) const;

  // Line index of a section's header; of a key's line inside the section that starts after the
  // header `sectionLine`. Nothing when missing.
  std::optional<size_t> FindSection(ustring_view section) const;
  std::optional<size_t> FindKey(size_t sectionLine, ustring_view key) const;

 private:
  std::vector<ustring> lines_;
};

// The text of a settings file's bytes: UTF-16 or UTF-8 with their byte-order marks, otherwise
// code page 932.
ustring DecodeProfileBytes(std::string_view bytes);

// A value read from a settings file as the profile service reads it: at most 255 characters;
// nothing when the file, the section or the key is missing.
inline constexpr size_t kMaxProfileValue = 255;
std::optional<ustring> ReadProfileValue(ustring_view file, ustring_view section, ustring_view key);

// Writes a key of a settings file, or removes it when `value` is nothing; removes a whole
// section. The file keeps its encoding, line ends and every other line; a new file is written in
// code page 932 with CR LF. Removing from a file, section or key that does not exist succeeds.
// False when the file cannot be read or written.
bool WriteProfileValue(ustring_view file, ustring_view section, ustring_view key,
                       std::optional<ustring_view> value);
bool RemoveProfileSection(ustring_view file, ustring_view section);

// The current settings file named by the setting 設定ファイル (empty until set).
const ustring& CurrentSettingsFile();
void SetCurrentSettingsFile(ustring_view file);

}  // namespace wagora
