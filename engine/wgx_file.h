// Packaged script files (.wgx): one scrambled script, its reader and its writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "engine/storable_text.h"

namespace wagora {

// Reads a .wgx file. Nothing when it cannot be read or is not a .wgx file (message 201 shown).
// The decoded text stays in memory.
std::optional<ustring> DecodePackagedScript(ustring_view path);

// The stored bytes of a .wgx file, and the way back; nothing when the bytes cannot be a .wgx
// file (a length that is not one more than a multiple of 4).
EncodedScript EncodeWgx(ustring_view text);
std::optional<ustring> DecodeWgx(std::string_view stored);

// The .wgx byte layer: its own inverse on bytes whose length is one more than a multiple of 4.
std::string ScrambleBytes(std::string_view bytes);

}  // namespace wagora
