// Script files: encoding detection and line-break normalisation.
#include "host/script_text.h"

#include "encoding/cp932.h"
#include "platform/os.h"

namespace wagora {

// A byte-order mark settles UTF-8 outright and is dropped, so it never reaches the text; bytes
// without one are UTF-8 only when they are well-formed as UTF-8.
ustring DecodeScriptBytes(std::string_view bytes) {
  ustring text;
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    text = FromUtf8(bytes.substr(3));
  } else if (IsValidUtf8(bytes)) {
    text = FromUtf8(bytes);  // ASCII reads the same either way
  } else {
    text = DecodeCp932(bytes);
  }
  ustring normalised;
  normalised.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // Looking at the previous character keeps existing pairs single: "a\nb\r\nc" becomes
    // "a\r\nb\r\nc". A lone CR is left as it is.
    if (text[i] == kLF && (i == 0 || text[i - 1] != kCR)) normalised.push_back(kCR);
    normalised.push_back(text[i]);
  }
  return normalised;
}

// Nothing only when the bytes cannot be read; any bytes that are read decode to some text.
std::optional<ustring> ReadScriptFile(ustring_view path) {
  const auto bytes = platform::ReadFileBytes(platform::NativePath(path));
  if (!bytes) return std::nullopt;
  return DecodeScriptBytes(*bytes);
}

}  // namespace wagora
