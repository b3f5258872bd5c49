// Code page 932 conversion by direct lookup in the generated tables of cp932_table.inc.
#include "encoding/cp932.h"

#include <cstddef>

namespace wagora {
namespace {

#include "encoding/cp932_table.inc"

// A complete lead/trail pair with nothing assigned reads as KATAKANA MIDDLE DOT, as Windows
// reads it, so the text keeps one mark per lost character.
constexpr char16_t kUndefinedPair = u'\u30FB';
// A lead byte with no usable trail byte (last byte of the input, or followed by a byte that
// cannot be a trail) is a cut-off character rather than an unknown one: it reads as '?' on its
// own and the byte after it is read afresh, so one damaged byte never swallows a good one.
constexpr char16_t kLoneLead = u'?';
constexpr char kUnencodable = '?';

constexpr bool IsTrailByte(unsigned char byte) {
  return byte >= kCp932TrailFirst && byte <= 0xFC && byte != 0x7F;
}

// The character of a lead byte and a byte known to be a trail byte.
inline char16_t PairChar(unsigned char lead, unsigned char trail) {
  int row = lead < 0xA0 ? lead - 0x81 : lead - 0xE0 + (0xA0 - 0x81);
  char16_t ch = kCp932DoubleByte[row * kCp932TrailCount + (trail - kCp932TrailFirst)];
  return ch != 0 ? ch : kUndefinedPair;
}

constexpr bool IsHighSurrogate(char16_t ch) {
  return ch >= 0xD800 && ch <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t ch) {
  return ch >= 0xDC00 && ch <= 0xDFFF;
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

uint16_t Cp932CodeOf(char16_t ch) {
  return kCp932Encode[ch];
}

// Mirrors decoding: a lone lead byte, or a lead byte with an impossible second byte, gives what
// the decoder gives first ('?'); any other code above 0xFF that names no character gives U+30FB.
char16_t Cp932CharOf(uint16_t code) {
  if (code < 0x100) {
    return IsCp932LeadByte(code) ? kLoneLead : kCp932SingleByte[code];
  }
  unsigned char lead = code >> 8;
  unsigned char trail = code & 0xFF;
  if (!IsCp932LeadByte(lead)) return kUndefinedPair;
  if (!IsTrailByte(trail)) return kLoneLead;
  return PairChar(lead, trail);
}

std::string EncodeCp932(ustring_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t ch = text[i];
    // A character beyond the BMP is one character outside the code page, so its surrogate
    // pair becomes a single '?', as Windows writes it.
    if (IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      bytes.push_back(kUnencodable);
      ++i;
      continue;
    }
    uint16_t code = kCp932Encode[ch];
    if (code >= 0x100) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
  }
  return bytes;
}

ustring DecodeCp932(std::string_view bytes) {
  ustring text;
  text.reserve(bytes.size());
  size_t size = bytes.size();
  for (size_t i = 0; i < size; ++i) {
    unsigned char byte = bytes[i];
    if (!IsCp932LeadByte(byte)) {
      text.push_back(kCp932SingleByte[byte]);
      continue;
    }
    unsigned char next = i + 1 < size ? bytes[i + 1] : 0;
    if (IsTrailByte(next)) {
      text.push_back(PairChar(byte, next));
      ++i;
    } else {
      text.push_back(kLoneLead);
    }
  }
  return text;
}

}  // namespace wagora
