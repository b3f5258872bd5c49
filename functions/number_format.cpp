// Number formats: the "#,##0.00" grammar and the formats known by name.
// Digits are rounded in decimal on the number's 15 significant digits, so that 0.125 shows as
// 0.13 and 2.675 as 2.68, as a reader of the number expects.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "functions/format_kinds.h"
#include "functions/locale_format.h"
#include "platform/locale_numbers.h"

namespace wagora {

namespace {

// A magnitude as decimal digits: the value is 0.digits times 10^point.
struct Decimal {
  std::string digits;  // significant digits without leading or trailing zeros; empty for zero
  int point = 0;       // how many digits stand before the decimal point (may be negative)

  bool IsZero() const { return digits.empty(); }

  // Drops trailing zeros and resets the point when nothing is left, so that every zero has the one
  // form that IsZero and Round expect.
  void Trim() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) point = 0;
  }

  // Rounds to `places` decimals, halves away from zero.
  void Round(int places) {
    // keep is how many significant digits survive. For 0.125 (digits "125", point 0) at 2 places,
    // keep is 2, digits[2] is '5', so "12" becomes "13", that is 0.13.
    const long keep = static_cast<long>(point) + places;
    if (keep >= static_cast<long>(digits.size())) return;
    // A negative keep means the value is below a tenth of the last kept place, so it rounds to
    // zero. keep 0 still rounds: 0.6 at 0 places becomes 1 through the carry below.
    if (keep < 0) {
      digits.clear();
      point = 0;
      return;
    }
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    // The carry turns trailing nines into zeros. When every digit was a nine, a leading 1 is added
    // and the point moves: 9.96 at 1 place gives "100" with point 2, which trims to "1" with point
    // 2, that is 10.
    if (up) {
      long i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++point;
      } else {
        ++digits[i];
      }
    }
    Trim();
  }

  // The digits before the point, padded with zeros when the point lies past the last digit ("12"
  // with point 4 gives "1200"). It is empty when the value is below 1.
  std::string IntegerDigits() const {
    if (point <= 0) return {};
    std::string text = digits.substr(0, std::min<size_t>(point, digits.size()));
    if (static_cast<size_t>(point) > digits.size()) text.append(point - digits.size(), '0');
    return text;
  }

  // Exactly count digits after the point, with '0' wherever the index falls before the first digit
  // or past the last. 0.05 (digits "5", point -1) with count 3 gives "050".
  std::string FractionDigits(int count) const {
    std::string text;
    for (int k = 0; k < count; ++k) {
      const long index = static_cast<long>(point) + k;
      text.push_back(index >= 0 && index < static_cast<long>(digits.size()) ? digits[index] : '0');
    }
    return text;
  }
};

// The 15 significant digits of a magnitude.
Decimal ToDecimal(double magnitude) {
  // Zero, infinities and NaN all come back as the empty zero.
  Decimal decimal;
  if (magnitude == 0 || !std::isfinite(magnitude)) return decimal;
  char buffer[64];
  // Scientific notation with 14 decimals gives 15 significant digits, for example
  // "1.25000000000000e-01" for 0.125. The dot is dropped, and point is the exponent plus one.
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific, 14);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') decimal.digits.push_back(text[i]);
  }
  decimal.point = std::stoi(text.substr(e + 1)) + 1;
  decimal.Trim();
  return decimal;
}

// Widens each byte to one UTF-16 unit, which is only right for ASCII text such as to_chars output.
ustring Ascii(std::string_view text) {
  return ustring(text.begin(), text.end());
}

// The shortest text with at most 15 significant digits, the way values show numbers.
ustring GeneralText(double value) {
  char buffer[64];
  // Whole numbers below 1e15 fit a long long and print exactly, without an exponent. Everything
  // else uses general notation with an upper-case E, so 1e20 shows as "1E+20".
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<long long>(value));
    return Ascii(std::string_view(buffer, result.ptr - buffer));
  }
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
  ustring text = Ascii(std::string_view(buffer, result.ptr - buffer));
  const size_t e = text.find(u'e');
  if (e != ustring::npos) text[e] = u'E';
  return text;
}

// One element of a number format section.
struct Piece {
  enum Kind { kZero, kHash, kPoint, kComma, kPercent, kExponent, kLiteral } kind;
  ustring text;           // literal text; for kExponent the letter
  bool plusSign = false;  // kExponent: "E+" shows the sign of positive exponents too
};

bool IsDigitPlaceholder(const Piece& piece) {
  return piece.kind == Piece::kZero || piece.kind == Piece::kHash;
}

// The digits a part must show at least: the placeholders from its first "0" on.
int PlacesFromFirstZero(const std::vector<Piece>& pieces, size_t begin, size_t end) {
  // A "#" counts only once a "0" has been seen: "##0" needs 1 digit and "#0#" needs 2.
  int places = 0;
  for (size_t i = begin; i < end; ++i) {
    if (pieces[i].kind == Piece::kZero || (places > 0 && pieces[i].kind == Piece::kHash)) ++places;
  }
  return places;
}

// Only the first "." is the decimal point; later ones are literal. "E" or "e" is an exponent only
// when "+" or "-" follows. A trailing "\" is dropped, and an unclosed quote runs to the end of the
// section.
std::vector<Piece> ParseSection(ustring_view section) {
  std::vector<Piece> pieces;
  bool point = false;
  for (size_t i = 0; i < section.size(); ++i) {
    const char16_t c = section[i];
    switch (c) {
      case u'0':
        pieces.push_back({Piece::kZero, {}});
        continue;
      case u'#':
        pieces.push_back({Piece::kHash, {}});
        continue;
      case u',':
        pieces.push_back({Piece::kComma, {}});
        continue;
      case u'%':
        pieces.push_back({Piece::kPercent, u"%"});
        continue;
      case u'.':
        if (!point) {
          point = true;
          pieces.push_back({Piece::kPoint, u"."});
          continue;
        }
        break;
      case u'E':
      case u'e':
        if (i + 1 < section.size() && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
          pieces.push_back({Piece::kExponent, ustring(1, c), section[i + 1] == u'+'});
          ++i;
          continue;
        }
        break;
      case u'\\':
        if (i + 1 < section.size()) pieces.push_back({Piece::kLiteral, ustring(1, section[++i])});
        continue;
      case u'"': {
        const size_t end = section.find(u'"', i + 1);
        const size_t stop = end == ustring_view::npos ? section.size() : end;
        pieces.push_back({Piece::kLiteral, ustring(section.substr(i + 1, stop - i - 1))});
        i = stop;
        continue;
      }
      default:
        break;
    }
    pieces.push_back({Piece::kLiteral, ustring(1, c)});
  }
  return pieces;
}

// Splits a format at the ";" that are not quoted or escaped.
std::vector<ustring_view> SplitSections(ustring_view format) {
  std::vector<ustring_view> sections;
  size_t start = 0;
  bool quoted = false;
  // There is always at least one section, which is empty for an empty format. A ";" inside quotes
  // or after "\" does not split.
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == u'"') {
      quoted = !quoted;
    } else if (format[i] == u'\\' && !quoted) {
      ++i;
    } else if (format[i] == u';' && !quoted) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

void InsertGrouping(std::string& digits) {
  // Inserts from the right every three digits: "1234567" gets a comma at index 4, then at index 1,
  // giving "1,234,567".
  for (long i = static_cast<long>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, 1, ',');
}

// Places integer digits into the placeholders of [begin, end) from the right; the leftmost
// placeholder takes every digit left over. Grouped digits all go to the leftmost placeholder.
void EmitInteger(const std::vector<Piece>& pieces, size_t begin, size_t end,
                 const std::string& digits, bool grouped, ustring& out) {
  size_t leftmost = end;
  for (size_t i = begin; i < end; ++i) {
    if (IsDigitPlaceholder(pieces[i])) {
      leftmost = i;
      break;
    }
  }
  std::vector<ustring> parts(end - begin);
  long remaining = static_cast<long>(digits.size());
  // Walks from the right, giving one digit to each placeholder and literals their text. For
  // "00-00" and "12345" the result is "123-45". A placeholder with no digit left shows nothing,
  // because zero padding was added beforehand.
  for (size_t i = end; i-- > begin;) {
    const Piece& piece = pieces[i];
    if (IsDigitPlaceholder(piece)) {
      if (i == leftmost) {
        parts[i - begin] = Ascii(std::string_view(digits).substr(0, remaining));
        remaining = 0;
      } else if (!grouped && remaining > 0) {
        parts[i - begin] = ustring(1, static_cast<char16_t>(digits[--remaining]));
      }
    } else if (piece.kind != Piece::kComma) {
      parts[i - begin] = piece.text;
    }
  }
  if (leftmost == end) out += Ascii(digits);  // no placeholder: the digits stand before the point
  for (const ustring& part : parts) out += part;
}

// Places fraction digits from the left; "#" drops the zeros at the end.
void EmitFraction(const std::vector<Piece>& pieces, size_t begin, size_t end,
                  const std::string& digits, ustring& out) {
  // digits is already padded to one per placeholder. For 0.5 with "0.0#" the digits are "50", and
  // the "#" falls after the last significant digit, so the result is "0.5".
  const size_t lastSignificant = digits.find_last_not_of('0');
  size_t k = 0;
  for (size_t i = begin; i < end; ++i) {
    const Piece& piece = pieces[i];
    if (IsDigitPlaceholder(piece)) {
      const bool significant = lastSignificant != std::string::npos && k <= lastSignificant;
      if (piece.kind == Piece::kZero || significant) out += static_cast<char16_t>(digits[k]);
      ++k;
    } else if (piece.kind != Piece::kComma) {
      out += piece.text;
    }
  }
}

ustring FormatSection(double magnitude, const std::vector<Piece>& pieces, bool negative) {
  const size_t count = pieces.size();
  size_t pointAt = count;
  size_t exponentAt = count;
  int percents = 0;
  for (size_t i = 0; i < count; ++i) {
    // A point counts only before the exponent; a point after it is left in the exponent's pieces.
    if (pieces[i].kind == Piece::kPoint && pointAt == count && exponentAt == count) pointAt = i;
    if (pieces[i].kind == Piece::kExponent && exponentAt == count) exponentAt = i;
    if (pieces[i].kind == Piece::kPercent) ++percents;
  }
  // The integer part is [0, integerEnd) and the fraction is [fractionBegin, exponentAt). Without a
  // point the fraction range is empty.
  const size_t integerEnd = std::min(pointAt, exponentAt);
  const size_t fractionBegin = pointAt < exponentAt ? pointAt + 1 : integerEnd;
  const size_t fractionEnd = exponentAt;

  // Integer placeholders: how many, the minimum digits (from the first "0"), grouping and scaling.
  int integerPlaces = 0;
  size_t firstDigit = count;
  size_t lastDigit = count;
  for (size_t i = 0; i < integerEnd; ++i) {
    if (!IsDigitPlaceholder(pieces[i])) continue;
    ++integerPlaces;
    if (firstDigit == count) firstDigit = i;
    lastDigit = i;
  }
  const int minimumDigits = PlacesFromFirstZero(pieces, 0, integerEnd);
  bool grouped = false;
  int thousands = 0;
  // A comma between the first and last integer placeholders turns on grouping. One after the last
  // placeholder divides by 1000. One before the first placeholder does neither. EmitInteger never
  // prints commas.
  for (size_t i = 0; i < integerEnd; ++i) {
    if (pieces[i].kind != Piece::kComma) continue;
    if (lastDigit != count && i > firstDigit && i < lastDigit) {
      grouped = true;
    } else if (lastDigit != count && i > lastDigit) {
      ++thousands;
    }
  }
  // Commas after the last placeholder of the fraction ("0.0,,") divide by 1000 as well.
  int fractionPlaces = 0;
  int trailingCommas = 0;
  for (size_t i = fractionBegin; i < fractionEnd; ++i) {
    if (IsDigitPlaceholder(pieces[i])) {
      ++fractionPlaces;
      // A placeholder after commas cancels their scaling, so only the commas at the end of the
      // fraction divide.
      trailingCommas = 0;
    } else if (pieces[i].kind == Piece::kComma) {
      ++trailingCommas;
    }
  }
  thousands += trailingCommas;

  Decimal decimal = ToDecimal(magnitude);
  // Percent and thousands scaling only shift the decimal point, so there is no binary error: 0.125
  // with "0.0%" becomes 12.5 before rounding.
  if (!decimal.IsZero()) decimal.point += 2 * percents - 3 * thousands;

  int exponent = 0;
  if (exponentAt < count) {
    const int mantissaDigits = std::max(integerPlaces, 1);
    if (!decimal.IsZero()) {
      // The mantissa keeps integerPlaces digits before its point. 12345 with "0.00E+00" gives
      // exponent 4 and digits "123", that is 1.23E+04.
      exponent = decimal.point - mantissaDigits;
      decimal.point = mantissaDigits;
      decimal.Round(fractionPlaces);
      // Rounding can carry into a new digit: 99999 rounds to 10.0 with exponent 4, which is
      // shifted back to 1.00E+05.
      if (decimal.point > mantissaDigits) {
        --decimal.point;
        ++exponent;
      }
    }
  } else {
    decimal.Round(fractionPlaces);
  }

  std::string integerDigits = decimal.IntegerDigits();
  // Pads with zeros up to the digits the "0" placeholders require.
  if (static_cast<int>(integerDigits.size()) < minimumDigits) {
    integerDigits.insert(0, minimumDigits - integerDigits.size(), '0');
  }
  if (grouped) InsertGrouping(integerDigits);

  ustring out;
  // The sign depends on the rounded value, so -0.001 with "0.00" shows "0.00". It stands before
  // any literal of the section.
  if (negative && !decimal.IsZero()) out += u'-';
  EmitInteger(pieces, 0, integerEnd, integerDigits, grouped, out);
  // Neither emitted range holds the point piece, so the point is written here.
  if (pointAt < exponentAt) out += u'.';
  EmitFraction(pieces, fractionBegin, fractionEnd, decimal.FractionDigits(fractionPlaces), out);
  if (exponentAt < count) {
    const Piece& letter = pieces[exponentAt];
    out += letter.text;
    // A negative exponent always shows "-"; a positive one shows "+" only for "E+". The exponent's
    // digits are padded per its own "0" placeholders.
    if (exponent < 0) {
      out += u'-';
    } else if (letter.plusSign) {
      out += u'+';
    }
    const int exponentZeros = PlacesFromFirstZero(pieces, exponentAt + 1, count);
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < exponentZeros) {
      digits.insert(0, exponentZeros - digits.size(), '0');
    }
    EmitInteger(pieces, exponentAt + 1, count, digits, false, out);
  }
  return out;
}

// The number formats known by name.
std::optional<ustring> NamedNumberFormat(double value, ustring_view format) {
  // Names match in any case. Currency falls back to the general text when the platform gives no
  // currency text.
  const ustring name = FoldCase(format);
  if (name == u"general number") return GeneralText(value);
  if (name == u"currency") return platform::CurrencyText(value).value_or(GeneralText(value));
  if (name == u"fixed") return FormatNumber(value, u"0.00");
  if (name == u"standard") return FormatNumber(value, u"#,##0.00");
  if (name == u"percent") return FormatNumber(value, u"0.00%");
  if (name == u"scientific") return FormatNumber(value, u"0.00E+00");
  if (name == u"yes/no") return ustring(value != 0 ? u"Yes" : u"No");
  if (name == u"true/false") return ustring(value != 0 ? u"True" : u"False");
  if (name == u"on/off") return ustring(value != 0 ? u"On" : u"Off");
  return std::nullopt;
}

}  // namespace

bool IsNamedNumberFormat(ustring_view format) {
  static constexpr std::u16string_view kNames[] = {u"general number", u"currency",   u"fixed",
                                                   u"standard",       u"percent",    u"scientific",
                                                   u"yes/no",         u"true/false", u"on/off"};
  // This list must match the names NamedNumberFormat recognises.
  const ustring name = FoldCase(format);
  for (const auto known : kNames) {
    if (name == known) return true;
  }
  return false;
}

ustring FormatNumber(double value, ustring_view format) {
  // Infinities and NaN skip every format and show as general text.
  if (!std::isfinite(value)) return GeneralText(value);
  if (auto named = NamedNumberFormat(value, format)) return *named;
  const std::vector<ustring_view> sections = SplitSections(format);
  // The zero section serves only a value that is exactly 0. A value that merely rounds to zero
  // uses the first section.
  if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    return FormatSection(0, ParseSection(sections[2]), false);
  }
  // The negative section gets the magnitude and no sign, so it writes its own sign: -5 with
  // "0;(0)" gives "(5)".
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    return FormatSection(-value, ParseSection(sections[1]), false);
  }
  // An empty first section shows the general text, including for negatives without their own
  // section.
  if (sections[0].empty()) return GeneralText(value);
  return FormatSection(std::fabs(value), ParseSection(sections[0]), value < 0);
}

}  // namespace wagora
