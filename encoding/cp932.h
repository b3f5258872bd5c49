// Code page 932 (Microsoft's Shift-JIS) in both directions, one character or a whole text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora {

// The code-page code of one UTF-16 unit: a byte value below 0x100, or lead << 8 | trail for a
// double-byte character. A character outside the code page gives '?' (0x3F).
uint16_t Cp932CodeOf(char16_t ch);

// The character of a code-page code (a single byte, or lead << 8 | trail).
char16_t Cp932CharOf(uint16_t code);

// Whole texts. Encoding writes '?' for characters outside the code page.
std::string EncodeCp932(ustring_view text);
ustring DecodeCp932(std::string_view bytes);

// Whether a byte starts a double-byte character.
bool IsCp932LeadByte(unsigned char byte);

}  // namespace wagora
