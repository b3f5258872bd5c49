// Texts reduced to what code page 932 can store, for the packaged formats.
#include "engine/storable_text.h"

#include "encoding/cp932.h"

namespace wagora {

namespace {

bool IsHighSurrogate(char16_t ch) {
  return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(char16_t ch) {
  return ch >= 0xDC00 && ch <= 0xDFFF;
}

}  // namespace

// A surrogate pair skips its low half and counts as one '?', e.g. D83D DE00 gives "?" and adds 1;
// lone halves also become '?'. `replaced` is added to, never reset, and a real '?' stays
// unchanged.
ustring StorableText(ustring_view text, size_t& replaced, bool (*reserved)(char16_t ch)) {
  ustring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    const bool lost = IsHighSurrogate(ch) || IsLowSurrogate(ch) || reserved(ch) ||
                      (ch != u'?' && Cp932CodeOf(ch) == '?');
    if (lost) ++replaced;
    out.push_back(lost ? u'?' : ch);
  }
  return out;
}

}  // namespace wagora
