// EUC-JP, JIS and UTF-8 conversions.
#include "encoding/japanese.h"

#include "encoding/cp932.h"

namespace wagora {

namespace {

// Joins the two bytes as lead << 8 | trail and reads the character through the code-page 932
// lookup.
char16_t CharOfSjis(unsigned s1, unsigned s2) {
  return Cp932CharOf(static_cast<uint16_t>(((s1 & 0xFF) << 8) | (s2 & 0xFF)));
}

void AppendLineBreak(ustring& out) { out += kCRLF; }

}  // namespace

void SjisToJis(unsigned s1, unsigned s2, unsigned& j1, unsigned& j2) {
  // Worked: s1 0x88 and s2 0x9F give 272 - 352, which wraps; adding 128 leaves 48 in the low byte.
  // Since s2 > 0x9E, j1 is 0x30 and j2 is 159 - 126 = 0x21. The unsigned wrap for small leads
  // still leaves the right low byte, which is the only byte kept.
  unsigned d = 2 * s1 - 352;
  if (s1 < 0xA0) d += 128;
  j1 = s2 > 0x9E ? d : d - 1;
  // Trails above 0x7F take one more off than those below, skipping 0x7F, which is no trail byte.
  j2 = s2 > 0x9E ? s2 - 126 : s2 < 0x80 ? s2 - 31 : s2 - 32;
  j1 &= 0xFF;
  j2 &= 0xFF;
}

void JisToSjis(unsigned j1, unsigned j2, unsigned& s1, unsigned& s2) {
  // The inverse of SjisToJis. For j1 0x30 and j2 0x21, s1 is 49 / 2 + 112 = 0x88 and, j1 being
  // even, s2 is 33 + 126 = 0x9F. Rows above 94 move to the leads from 0xE0.
  s1 = (j1 + 1) / 2 + (j1 <= 94 ? 112 : 176);
  if (j1 % 2 == 0) {
    s2 = j2 + 126;
  } else {
    // Odd rows map cells below 96 under 0x80 and skip 0x7F above, matching SjisToJis.
    s2 = j2 < 96 ? j2 + 31 : j2 + 32;
  }
  s1 &= 0xFF;
  s2 &= 0xFF;
}

ustring DecodeEuc(std::string_view bytes) {
  ustring out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    // Decoding stops at the first NUL byte.
    if (b == 0) break;
    if (b < 0x80) {
      if (b == 0x0A) {
        AppendLineBreak(out);
      } else {
        out.push_back(Cp932CharOf(static_cast<uint16_t>(b)));
      }
    } else if (b == 0x8E) {
      if (i + 1 >= bytes.size()) break;
      out.push_back(Cp932CharOf(static_cast<unsigned char>(bytes[++i])));
    } else {
      // Any other high byte starts a two-byte character. Both bytes lose their top bit to become
      // JIS row and cell, and a missing second byte reads as 0.
      const unsigned e2 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
      unsigned s1, s2;
      JisToSjis(b - 128, (e2 - 128) & 0xFF, s1, s2);
      out.push_back(CharOfSjis(s1, s2));
    }
  }
  return out;
}

std::string EncodeEuc(ustring_view text) {
  // Goes through code page 932 first, so characters outside it are already '?'.
  const std::string bytes = EncodeCp932(text);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    // Single-byte katakana 0xA0 to 0xDF get the 0x8E prefix.
    if (b >= 0xA0 && b <= 0xDF) {
      out.push_back(static_cast<char>(0x8E));
      out.push_back(static_cast<char>(b));
    } else if (b <= 0x80 || i + 1 >= bytes.size() ||
               static_cast<unsigned char>(bytes[i + 1]) < 0x40) {
      out.push_back(static_cast<char>(b));
    } else {
      unsigned j1, j2;
      SjisToJis(b, static_cast<unsigned char>(bytes[++i]), j1, j2);
      out.push_back(static_cast<char>((j1 + 128) & 0xFF));
      out.push_back(static_cast<char>((j2 + 128) & 0xFF));
    }
  }
  return out;
}

ustring DecodeJis(std::string_view bytes) {
  ustring out;
  out.reserve(bytes.size());
  bool kanji = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    if (b == 0) break;
    // ESC followed by '$' selects two-byte text, and any other escape selects single-byte text.
    // The escape and the two bytes after it (as in ESC $ B or ESC ( B) are skipped.
    if (b == 0x1B) {
      kanji = i + 1 < bytes.size() && bytes[i + 1] == '$';
      i += 2;
      continue;
    }
    if (kanji) {
      // In two-byte mode each pair is taken as row and cell just as they stand.
      const unsigned j2 = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[++i]) : 0;
      unsigned s1, s2;
      JisToSjis(b, j2, s1, s2);
      out.push_back(CharOfSjis(s1, s2));
    } else if (b == 0x0A) {
      AppendLineBreak(out);
    } else {
      out.push_back(Cp932CharOf(static_cast<uint16_t>(b)));
    }
  }
  return out;
}

std::string EncodeJis(ustring_view text) {
  std::string out;
  out.reserve(text.size() * 2 + 6);
  bool first = true;
  bool kanji = false;
  for (char16_t c : text) {
    if (c == 0) break;
    const uint16_t code = Cp932CodeOf(c);
    if (code > 0xFF) {
      // An escape is written only when the mode changes, and before the first character in either
      // mode.
      if (first || !kanji) {
        out += "\x1B$B";
        kanji = true;
      }
      unsigned j1, j2;
      SjisToJis(code >> 8, code & 0xFF, j1, j2);
      out.push_back(static_cast<char>(j1));
      out.push_back(static_cast<char>(j2));
    } else {
      if (first || kanji) {
        out += "\x1B(B";
        kanji = false;
      }
      out.push_back(static_cast<char>(code));
    }
    first = false;
  }
  return out;
}

ustring DecodeUtf8(std::string_view bytes, ustring_view replacement) {
  ustring out;
  out.reserve(bytes.size());
  auto continuation = [&](size_t k) {
    return k < bytes.size() && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      out.push_back(static_cast<char16_t>(b0));
    } else if (b0 >= 0xC2 && b0 <= 0xDF && continuation(i + 1)) {
      out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) |
                                          (static_cast<unsigned char>(bytes[i + 1]) & 0x3F)));
      i += 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
      out.push_back(static_cast<char16_t>(((b0 & 0x0F) << 12) |
                                          ((static_cast<unsigned char>(bytes[i + 1]) & 0x3F) << 6) |
                                          (static_cast<unsigned char>(bytes[i + 2]) & 0x3F)));
      i += 2;
    } else {
      // Anything else takes one replacement per byte and resumes at the next byte. "E3 81" at the
      // end gives two replacements, since 0x81 alone is no lead either. With the default empty
      // replacement such bytes vanish.
      out += replacement;
    }
  }
  return out;
}

std::string EncodeUtf8(ustring_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  // Each UTF-16 unit is encoded on its own: 0xE9 gives C3 A9, and any unit from 0x800 up takes
  // three bytes.
  for (char16_t u : text) {
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

}  // namespace wagora
