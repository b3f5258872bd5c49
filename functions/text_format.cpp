// Text formats ("@@", "&&&", "<", ">", "!") and the choice of the format family.
#include <vector>

#include "functions/format_kinds.h"
#include "functions/locale_format.h"
#include "platform/text_services.h"

namespace wagora {

using platform::ToLowerCase;
using platform::ToUpperCase;

namespace {

// One parsed element of a format section: "@" becomes kBlankOrCharacter, which shows a blank when
// no character falls to it, and "&" becomes kCharacterOrNothing, which then shows nothing;
// kLiteral text is copied as it stands.
struct Piece {
  enum Kind { kBlankOrCharacter, kCharacterOrNothing, kLiteral } kind;
  ustring text;
};

// A backslash skips the character after it, and quoted runs are ignored, so "\@" and "\"@\"" both
// give false while "@@" gives true.
bool HasTextPlaceholders(ustring_view format) {
  bool quoted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == u'\\') {
      ++i;
    } else if (c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!') {
      return true;
    }
  }
  return false;
}

// Non-empty text takes the part before the first unquoted ";". Empty text takes the part between
// the first and second ";", or up to the end. A format without ";" is used whole; for example,
// "@@;なし" with empty text gives "なし".
ustring_view ChooseSection(ustring_view text, ustring_view format) {
  bool quoted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'"') {
      quoted = !quoted;
    } else if (format[i] == u'\\' && !quoted) {
      ++i;
    } else if (format[i] == u';' && !quoted) {
      if (!text.empty()) return format.substr(0, i);
      const ustring_view second = format.substr(i + 1);
      const size_t end = second.find(u';');
      return second.substr(0, end);
    }
  }
  return format;
}

}  // namespace

// Named formats are tested first. Text placeholders come before date tokens, so a format holding
// both "@" and date letters counts as text; anything else is a number format.
FormatKind KindOfFormat(ustring_view format) {
  if (IsNamedNumberFormat(format)) return FormatKind::kNumber;
  if (IsNamedDateFormat(format)) return FormatKind::kDate;
  if (HasTextPlaceholders(format)) return FormatKind::kText;
  if (HasDateTokens(format)) return FormatKind::kDate;
  return FormatKind::kNumber;
}

ustring FormatText(ustring_view text, ustring_view format) {
  const ustring_view section = ChooseSection(text, format);
  std::vector<Piece> pieces;
  bool leftToRight = false;
  int caseChange = 0;  // -1 lower, 1 upper
  size_t placeholders = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    const char16_t c = section[i];
    switch (c) {
      case u'@':
      case u'&':
        pieces.push_back({c == u'@' ? Piece::kBlankOrCharacter : Piece::kCharacterOrNothing, {}});
        ++placeholders;
        continue;
      case u'<':
        caseChange = -1;
        continue;
      case u'>':
        caseChange = 1;
        continue;
      case u'!':
        leftToRight = true;
        continue;
      case u'\\':
        // A backslash at the very end of the section is dropped.
        if (i + 1 < section.size()) pieces.push_back({Piece::kLiteral, ustring(1, section[++i])});
        continue;
      // An unclosed quote runs to the section's end; setting i to the closing quote lets the
      // loop's increment step past it.
      case u'"': {
        const size_t end = section.find(u'"', i + 1);
        const size_t stop = end == ustring_view::npos ? section.size() : end;
        pieces.push_back({Piece::kLiteral, ustring(section.substr(i + 1, stop - i - 1))});
        i = stop;
        continue;
      }
      default:
        pieces.push_back({Piece::kLiteral, ustring(1, c)});
    }
  }
  const ustring value = caseChange < 0   ? ToLowerCase(text)
                        : caseChange > 0 ? ToUpperCase(text)
                                         : ustring(text);
  // With no placeholders, the literals come first and the whole value follows them, for example
  // ">ID:" with "ab" gives "ID:AB".
  if (placeholders == 0) {
    ustring out;
    for (const Piece& piece : pieces) out += piece.text;
    return out + value;
  }
  // Each placeholder takes one character; the characters left over join the first placeholder
  // (filling from the right) or the last one (filling from the left), so that nothing is lost.
  const size_t length = value.size();
  // For example, "abcde" under "@@@" leaves 2 characters over.
  const size_t excess = length > placeholders ? length - placeholders : 0;
  ustring out;
  size_t index = 0;  // placeholder number from the left
  for (const Piece& piece : pieces) {
    if (piece.kind == Piece::kLiteral) {
      out += piece.text;
      continue;
    }
    std::optional<size_t> at;  // the character this placeholder shows
    // Placeholder n shows character n; the last placeholder also takes the excess, so "abcde"
    // under "!@@@" gives "a", "b", "cde".
    if (leftToRight) {
      if (index < length) at = index;
      if (index + 1 == placeholders && excess > 0) {
        out += value.substr(index, excess + 1);
        at.reset();
        ++index;
        continue;
      }
    } else {
      // The first placeholder writes the excess ahead of its own character. Positions are counted
      // from the right, so "ab" under "@@@@" gives positions -2, -1, 0 and 1, which produces "
      // ab"; under "&&&&" it produces "ab".
      if (index == 0 && excess > 0) out += value.substr(0, excess);
      const long position =
          static_cast<long>(length) - static_cast<long>(placeholders) + static_cast<long>(index);
      if (position >= 0) at = static_cast<size_t>(position);
    }
    if (at) {
      out += value[*at];
    } else if (piece.kind == Piece::kBlankOrCharacter) {
      out += u' ';
    }
    ++index;
  }
  return out;
}

}  // namespace wagora
