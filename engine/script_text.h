// Reading a script file: code page 932 or UTF-8, CR LF or LF, to the text preparation expects.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"

namespace wagora {

// Decodes script bytes: UTF-8 when they carry a byte-order mark or are well-formed UTF-8 with
// non-ASCII bytes, code page 932 otherwise. Every lone LF becomes CR LF. A first line beginning
// with "#!" is left empty.
ustring DecodeScriptBytes(std::string_view bytes);

// Reads and decodes a script file; nothing when it cannot be read, with the errno value of the
// failure in `error` when one is given.
std::optional<ustring> ReadScriptFile(ustring_view path, int* error = nullptr);

}  // namespace wagora
