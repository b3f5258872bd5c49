// Scripts and names as code page 932 stores them in the packaged formats.
#pragma once

#include <cstddef>
#include <string>

#include "base/text.h"

namespace wagora {

// Encoded data with the number of characters that could not be stored and became '?'.
struct EncodedScript {
  std::string bytes;
  size_t replaced = 0;
};

// Replaces every character code page 932 cannot hold, and every character `reserved` says the
// format cannot carry, by '?'; a character beyond the BMP counts once.
ustring StorableText(ustring_view text, size_t& replaced, bool (*reserved)(char16_t ch));

}  // namespace wagora
