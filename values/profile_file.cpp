// Settings files by the profile rules: parsing into lines, lookups, and the current file.
#include "values/profile_file.h"

#include "encoding/cp932.h"
#include "encoding/japanese.h"
#include "platform/file_system.h"
#include "platform/os.h"

namespace wagora {

namespace {

// Only space and tab count as blanks here; CR and LF never reach these helpers, because
// ProfileText splits lines on them.
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

ustring_view TrimProfileBlanks(ustring_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The name of a "[section]" line, or nothing for another line.
std::optional<ustring_view> SectionName(ustring_view line) {
  // The line is trimmed first, so an indented "  [a]" is still a header.
  line = TrimProfileBlanks(line);
  if (line.empty() || line.front() != u'[') return std::nullopt;
  const size_t close = line.find(u']');
  if (close == ustring_view::npos) return std::nullopt;
  // The name is whatever lies between the "[" and the first "]", trimmed, and anything after the
  // "]" is ignored; "[]" names the empty section, while "[a" without a closing bracket is an
  // ordinary line.
  return TrimProfileBlanks(line.substr(1, close - 1));
}

ustring_view KeyOf(ustring_view line) {
  // Without "=", find gives npos and substr keeps the whole line, so a line "flag" is the key
  // "flag".
  return TrimProfileBlanks(line.substr(0, line.find(u'=')));
}

ustring_view ValueOf(ustring_view line) {
  const size_t equals = line.find(u'=');
  if (equals == ustring_view::npos) return {};
  ustring_view value = TrimProfileBlanks(line.substr(equals + 1));
  // Quotes are stripped only when the value is at least two characters long and both ends carry
  // the same quote: "x" in double quotes becomes x, while 'x" keeps both marks.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Process-wide and empty until SetCurrentSettingsFile stores a copy of the name.
ustring currentSettingsFile;

}  // namespace

// CR, LF and CR LF each end one line; a final line end adds no empty line, and empty text gives no
// lines. "a\r\n\r\nb" gives "a", "", "b".
ProfileText::ProfileText(ustring_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find_first_of(u"\r\n", begin);
    if (end == ustring_view::npos) end = text.size();
    lines_.emplace_back(text.substr(begin, end - begin));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
        text[end + 1] == u'\n') {
      ++end;
    }
    begin = end + 1;
  }
}

std::optional<size_t> ProfileText::FindSection(ustring_view section) const {
  const ustring_view wanted = TrimProfileBlanks(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    // The first header of a matching name wins, so a later section of the same name is never
    // searched.
    if (name && EqualsIgnoreCase(*name, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<size_t> ProfileText::FindKey(size_t sectionLine, ustring_view key) const {
  const ustring_view wanted = TrimProfileBlanks(key);
  // The scan stops at the next header; blank lines are skipped so that a blank key cannot match
  // them.
  for (size_t i = sectionLine + 1; i < lines_.size(); ++i) {
    if (SectionName(lines_[i])) break;
    if (TrimProfileBlanks(lines_[i]).empty()) continue;
    if (EqualsIgnoreCase(KeyOf(lines_[i]), wanted)) return i;
  }
  return std::nullopt;
}

std::optional<ustring> ProfileText::Value(ustring_view section, ustring_view key) const {
  const auto header = FindSection(section);
  if (!header) return std::nullopt;
  const auto line = FindKey(*header, key);
  if (!line) return std::nullopt;
  return ustring(ValueOf(lines_[*line]));
}

void ProfileText::SetValue(ustring_view section, ustring_view key, ustring_view value) {
  // The value is written as given, while reading trims it and strips a quote pair, so a value of "
  // x " reads back as "x".
  ustring line = ustring(TrimProfileBlanks(key)) + u"=" + ustring(value);
  const auto header = FindSection(section);
  if (!header) {
    // A missing section goes at the end of the file, followed by its one key.
    lines_.push_back(u"[" + ustring(TrimProfileBlanks(section)) + u"]");
    lines_.push_back(std::move(line));
    return;
  }
  if (const auto existing = FindKey(*header, key)) {
    lines_[*existing] = std::move(line);
    return;
  }
  // After the section's last entry, so that blank lines before the next section stay there.
  size_t last = *header;
  // With lines "[a]", "k=1", "", "[b]", last becomes 1 and the new key is inserted at 2, ahead of
  // the blank line.
  for (size_t i = *header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
    if (!TrimProfileBlanks(lines_[i]).empty()) last = i;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(line));
}

bool ProfileText::RemoveKey(ustring_view section, ustring_view key) {
  const auto header = FindSection(section);
  if (!header) return false;
  const auto line = FindKey(*header, key);
  if (!line) return false;
  // Only the first matching line is erased; a later line with the same key in that section then
  // becomes the one found.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
  return true;
}

bool ProfileText::RemoveSection(ustring_view section) {
  const auto header = FindSection(section);
  if (!header) return false;
  // Everything from the header up to the next header goes, including comment and blank lines; only
  // the first section of that name is removed.
  size_t end = *header + 1;
  while (end < lines_.size() && !SectionName(lines_[end])) ++end;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
  return true;
}

ustring ProfileText::Text(ustring_view lineEnd) const {
  ustring text;
  // Every line, the last one included, gets `lineEnd`; no lines give empty text.
  for (const ustring& line : lines_) {
    text += line;
    text += lineEnd;
  }
  return text;
}

namespace {

enum class ProfileEncoding { kCp932, kUtf8, kUtf16 };

ProfileEncoding EncodingOf(std::string_view bytes) {
  // Only a little-endian UTF-16 mark is recognised; bytes without a known mark, or with none at
  // all, are read as code page 932.
  if (bytes.substr(0, 2) == "\xFF\xFE") return ProfileEncoding::kUtf16;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ProfileEncoding::kUtf8;
  return ProfileEncoding::kCp932;
}

}  // namespace

ustring DecodeProfileBytes(std::string_view bytes) {
  switch (EncodingOf(bytes)) {
    case ProfileEncoding::kUtf16: {
      ustring text;
      text.reserve(bytes.size() / 2);
      // Decoding starts after the two-byte mark and pairs bytes low-first, so FF FE 41 00 gives
      // "A"; an odd trailing byte is dropped.
      for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
      }
      return text;
    }
    case ProfileEncoding::kUtf8:
      return DecodeUtf8(bytes.substr(3), u"?");
    case ProfileEncoding::kCp932:
      break;
  }
  return DecodeCp932(bytes);
}

std::optional<ustring> ReadProfileValue(ustring_view file, ustring_view section, ustring_view key) {
  // An empty file name or key answers nothing without touching the file.
  if (file.empty() || key.empty()) return std::nullopt;
  std::string bytes;
  if (platform::ReadRegularFile(platform::NativePath(file), bytes) != 0) return std::nullopt;
  auto value = ProfileText(DecodeProfileBytes(bytes)).Value(section, key);
  // Truncation happens after quote removal, on the decoded characters.
  if (value && value->size() > kMaxProfileValue) value->resize(kMaxProfileValue);
  return value;
}

namespace {

std::string EncodeProfileText(ustring_view text, ProfileEncoding encoding) {
  switch (encoding) {
    case ProfileEncoding::kUtf16: {
      // This mirrors DecodeProfileBytes: the mark is followed by each unit's low byte, then its
      // high byte.
      std::string bytes = "\xFF\xFE";
      for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      return bytes;
    }
    case ProfileEncoding::kUtf8:
      return "\xEF\xBB\xBF" + ToUtf8(text);
    case ProfileEncoding::kCp932:
      break;
  }
  return EncodeCp932(text);
}

// Applies `change` to a settings file's text under the file's lock. `change` answers whether it
// changed anything; an unchanged file is not rewritten.
template <typename Change>
bool UpdateProfile(ustring_view file, Change change) {
  if (file.empty()) return false;
  const auto rewrite = [&](const std::optional<std::string>& bytes) -> std::optional<std::string> {
    // A missing file reads as empty bytes, so it parses to no lines and later encodes as code page
    // 932.
    const std::string_view old = bytes ? std::string_view(*bytes) : std::string_view();
    const ustring text = DecodeProfileBytes(old);
    ProfileText profile(text);
    if (!change(profile)) return std::nullopt;
    // LF alone is kept only when the text has an LF and no CR LF anywhere; "a\nb" stays LF, and an
    // empty or mixed file gets CR LF.
    const bool lf = text.find(u'\n') != ustring::npos && text.find(u"\r\n") == ustring::npos;
    // The encoding comes from the old bytes' mark, so a rewrite keeps the file's encoding.
    return EncodeProfileText(profile.Text(lf ? u"\n" : u"\r\n"), EncodingOf(old));
  };
  return platform::UpdateFileLocked(platform::NativePath(file), rewrite) == 0;
}

}  // namespace

bool WriteProfileValue(ustring_view file, ustring_view section, ustring_view key,
                       std::optional<ustring_view> value) {
  return UpdateProfile(file, [&](ProfileText& profile) {
    if (!value) return profile.RemoveKey(section, key);
    // Setting always counts as a change, so the file is rewritten even when the value was already
    // the same.
    profile.SetValue(section, key, *value);
    return true;
  });
}

bool RemoveProfileSection(ustring_view file, ustring_view section) {
  return UpdateProfile(file, [&](ProfileText& profile) { return profile.RemoveSection(section); });
}

const ustring& CurrentSettingsFile() {
  return currentSettingsFile;
}

void SetCurrentSettingsFile(ustring_view file) {
  currentSettingsFile = ustring(file);
}

}  // namespace wagora
