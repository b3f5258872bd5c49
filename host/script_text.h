// Reading a script file: code page 932 or UTF-8, CR LF or LF, to the text preparation expects.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"

namespace wagora {

// Decodes script bytes: UTF-8 when they carry a byte-order mark or are well-formed UTF-8 with
// non-ASCII bytes, code page 932 otherwise. Every lone LF becomes CR LF.
ustring DecodeScriptBytes(std::string_view bytes);

// Reads and decodes a script file; nothing when it cannot be read.
std::optional<ustring> ReadScriptFile(ustring_view path);

}  // namespace wagora
