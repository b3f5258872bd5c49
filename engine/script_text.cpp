// Script files: encoding detection and line-break normalisation.
#include "engine/script_text.h"

#include "encoding/cp932.h"
#include "platform/file_system.h"
#include "platform/os.h"

namespace wagora {

ustring DecodeScriptBytes(std::string_view bytes) {
  ustring text;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = FromUtf8(bytes.substr(3));
  } else if (IsValidUtf8(bytes)) {
    text = FromUtf8(bytes);  // ASCII reads the same either way
  } else {
    text = DecodeCp932(bytes);
  }
  // A first line "#!/usr/bin/env wagoto" lets the script be started as a program. It is emptied,
  // not removed, so that the lines after it keep their numbers in error messages.
  if (StartsWith(text, u"#!")) {
    const size_t end = text.find_first_of(u"\r\n");
    text.erase(0, end == ustring::npos ? text.size() : end);
  }
  ustring normalised;
  normalised.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kLF && (i == 0 || text[i - 1] != kCR)) normalised.push_back(kCR);
    normalised.push_back(text[i]);
  }
  return normalised;
}

std::optional<ustring> ReadScriptFile(ustring_view path, int* error) {
  // No script comes near this size; a device that never ends (/dev/zero) stops here.
  constexpr size_t kLargestScript = size_t{64} << 20;
  std::string bytes;
  const int failure = platform::ReadWholeFile(platform::NativePath(path), bytes, kLargestScript);
  if (error) *error = failure;
  if (failure != 0) return std::nullopt;
  return DecodeScriptBytes(bytes);
}

}  // namespace wagora
