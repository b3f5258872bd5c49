// EUC-JP, JIS (ISO-2022-JP) and UTF-8 in the runtime's own arithmetic over code page 932 codes.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora {

// Shift-JIS double-byte code to its JIS X 0208 row/cell bytes and back.
void SjisToJis(unsigned s1, unsigned s2, unsigned& j1, unsigned& j2);
void JisToSjis(unsigned j1, unsigned j2, unsigned& s1, unsigned& s2);

ustring DecodeEuc(std::string_view bytes);
std::string EncodeEuc(ustring_view text);
ustring DecodeJis(std::string_view bytes);
std::string EncodeJis(ustring_view text);
// Invalid or truncated sequences (and four-byte forms) are replaced by `replacement`.
ustring DecodeUtf8(std::string_view bytes, ustring_view replacement = {});
std::string EncodeUtf8(ustring_view text);

}  // namespace wagora
