// Text basics shared by every layer: the value type, UTF-8 bridges and small text helpers.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace wagora {

// Every value of the language is a UTF-16 text.
using ustring = std::u16string;
using ustring_view = std::u16string_view;

inline constexpr char16_t kCR = u'\r';
inline constexpr char16_t kLF = u'\n';
inline constexpr std::u16string_view kCRLF = u"\r\n";

// UTF-8 <-> UTF-16 for the edges of the program (console, paths, library calls).
// Invalid UTF-8 bytes become U+FFFD; lone surrogates become U+FFFD in UTF-8.
ustring FromUtf8(std::string_view bytes);
std::string ToUtf8(ustring_view text);

// Trims ASCII blanks (U+0020) at both ends.
ustring TrimBlanks(ustring_view text);
// Trims ASCII blanks and full-width blanks (U+3000) at both ends.
ustring TrimAllBlanks(ustring_view text);

// Replaces every occurrence of `from` (left to right, without overlap).
ustring ReplaceAll(ustring_view text, ustring_view from, ustring_view to);

bool StartsWith(ustring_view text, ustring_view prefix);
bool EndsWith(ustring_view text, ustring_view suffix);

// Lower-cases Latin letters A-Z and full-width Ａ-Ｚ; other characters stay.
inline char16_t FoldChar(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= u'Ａ' && c <= u'Ｚ') return static_cast<char16_t>(c + 32);
  return c;
}
ustring FoldCase(ustring_view text);
bool EqualsIgnoreCase(ustring_view a, ustring_view b);

// Hashing and equality that ignore the case of Latin letters, without making folded copies.
struct FoldedHash {
  using is_transparent = void;
  size_t operator()(ustring_view text) const;
};
struct FoldedEqual {
  using is_transparent = void;
  bool operator()(ustring_view a, ustring_view b) const { return EqualsIgnoreCase(a, b); }
};

// Exact hashing of texts that finds a key by a view, without copying it.
struct TextHashExact {
  using is_transparent = void;
  size_t operator()(ustring_view text) const { return std::hash<ustring_view>{}(text); }
};

// Equality of texts unit for unit. The standard comparison of UTF-16 strings goes character by
// character to find an order; for equality the bytes can be compared at once.
inline bool SameText(ustring_view a, ustring_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}
struct SameTextEqual {
  using is_transparent = void;
  bool operator()(ustring_view a, ustring_view b) const { return SameText(a, b); }
};

// Decimal text of an integer.
ustring IntToText(long long value);

// One code point as UTF-16: one unit, or a surrogate pair beyond the basic plane.
ustring CharacterText(char32_t c);

}  // namespace wagora

namespace wagora {

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

}  // namespace wagora
