// Text basics: UTF-8 bridges, trimming, replacing and case folding.
#include "base/text.h"

namespace wagora {

// Each ill-formed sequence is replaced one byte at a time. A truncated E3 81 gives two U+FFFD, one
// for each byte, because decoding resumes right after the failed lead byte.
ustring FromUtf8(std::string_view bytes) {
  ustring out;
  // The output never needs more UTF-16 units than there are input bytes.
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xF4) {
      size_t need = b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : 3;
      bool ok = true;
      char32_t v = b0 & (need == 1 ? 0x1F : need == 2 ? 0x0F : 0x07);
      for (size_t k = 1; ok && k <= need; ++k) {
        // A sequence cut off by the end of the input fails.
        if (i + k >= n) {
          ok = false;
          break;
        }
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        v = (v << 6) | (b & 0x3F);
      }
      if (ok) {
        // need counts continuation bytes, so need == 2 is the three-byte form. The two-byte
        // overlong forms are already excluded by the C2 lower bound.
        const bool overlong = (need == 2 && v < 0x800) || (need == 3 && v < 0x10000);
        const bool surrogate = v >= 0xD800 && v <= 0xDFFF;
        if (!overlong && !surrogate && v <= 0x10FFFF) {
          cp = v;
          len = need + 1;
        }
      }
    }
    // U+1F600 becomes 0xF600 after subtracting 0x10000, which gives the pair D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    // len stays 1 on failure, so the next byte is tried as a new lead byte.
    i += len;
  }
  return out;
}

std::string ToUtf8(ustring_view text) {
  std::string out;
  // A unit needs at most 3 bytes; a surrogate pair takes 2 units for 4 bytes.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A pair is joined only when a high surrogate is followed by a low one.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {
ustring TrimWhere(ustring_view text, bool fullWidthToo) {
  // Only U+0020 and, when asked, U+3000 count as blanks; tabs and line breaks stay.
  auto isBlank = [fullWidthToo](char16_t c) { return c == u' ' || (fullWidthToo && c == u'　'); };
  size_t b = 0;
  size_t e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return ustring(text.substr(b, e - b));
}
}  // namespace

ustring TrimBlanks(ustring_view text) {
  return TrimWhere(text, false);
}
ustring TrimAllBlanks(ustring_view text) {
  return TrimWhere(text, true);
}

ustring ReplaceAll(ustring_view text, ustring_view from, ustring_view to) {
  // An empty `from` would match at every position without advancing, so the text is returned as it
  // is.
  if (from.empty()) return ustring(text);
  ustring out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t hit = text.find(from, pos);
    if (hit == ustring_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search resumes after the match, so replacing "aa" with "b" in "aaa" gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

bool StartsWith(ustring_view text, ustring_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(ustring_view text, ustring_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

ustring FoldCase(ustring_view text) {
  ustring out(text);
  for (auto& c : out) c = FoldChar(c);
  return out;
}

bool EqualsIgnoreCase(ustring_view a, ustring_view b) {
  if (a.size() != b.size()) return false;
  // When a SameText check finds the texts identical, the answer comes without folding each
  // character.
  if (SameText(a, b)) return true;  // names are mostly written the same way each time
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

// The hash folds through FoldChar, as EqualsIgnoreCase does, so keys that FoldedEqual calls equal
// get the same hash.
size_t FoldedHash::operator()(ustring_view text) const {
  // FNV-1a over the folded characters.
  size_t hash = 14695981039346656037ull;
  for (char16_t c : text) {
    hash ^= FoldChar(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

ustring IntToText(long long value) {
  // 2^63 has 19 digits; with the sign, 24 units leave room.
  char16_t digits[24];
  char16_t* end = digits + 24;
  char16_t* p = end;
  // Through the unsigned magnitude, so that the smallest value has one too.
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  // do-while, so 0 still writes "0".
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  return ustring(p, end);
}

}  // namespace wagora

namespace wagora {

// Uses the same lead-byte ranges and overlong, surrogate and range checks as FromUtf8, so valid
// input decodes there without substitution.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    size_t need;
    char32_t v;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1;
      v = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2;
      v = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3;
      v = b0 & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + need and must be inside the input.
    if (i + need >= n) return false;
    for (size_t k = 1; k <= need; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      v = (v << 6) | (b & 0x3F);
    }
    if ((need == 2 && v < 0x800) || (need == 3 && v < 0x10000) || v > 0x10FFFF ||
        (v >= 0xD800 && v <= 0xDFFF)) {
      return false;
    }
    i += need + 1;
  }
  return true;
}

ustring CharacterText(char32_t c) {
  // Below U+10000 one unit; above that, the same pair split as FromUtf8 uses.
  if (c < 0x10000) return ustring(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

}  // namespace wagora
