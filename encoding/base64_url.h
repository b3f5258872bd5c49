// Base64 in 72-character lines, and URL encoding of bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora {

// Standard alphabet with "=" padding, cut into lines of 72 characters joined by CR LF.
ustring EncodeBase64(std::string_view bytes);
// Characters outside the alphabet are skipped; decoding stops at the first "=". `every100`
// (when given) runs once every 100 input characters, so that long texts let events run.
std::string DecodeBase64(ustring_view text, const std::function<void()>& every100 = {});

// A blank becomes "+"; letters, digits and "@*-._" stay; other bytes become %XX, and a byte
// after one of 0x80 or more is always written as %XX (the trail byte of a double-byte code).
ustring UrlEncode(std::string_view bytes);

}  // namespace wagora
