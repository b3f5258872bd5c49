// Reading and writing numbers.
#include "values/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace wagora {

namespace {

// Full-width digits, signs, point and exponent letters become half-width; other characters stay.
inline char16_t HalfWidthNumeric(char16_t c) {
  // Full-width digits '０' to '９' are contiguous, so the offset maps each onto its ASCII digit ('７'
  // becomes '7'); the full-width blank becomes ' ' so that callers can skip it as a blank.
  if (c >= u'０' && c <= u'９') return static_cast<char16_t>(u'0' + (c - u'０'));
  switch (c) {
    case u'＋':
      return u'+';
    case u'－':
      return u'-';
    case u'．':
      return u'.';
    case u'Ｅ':
      return u'E';
    case u'ｅ':
      return u'e';
    case u'　':
      return u' ';
    default:
      return c;
  }
}

// Reads an ASCII numeric text of at most 400 characters with the C library.
double ReadAscii(const std::string& ascii) {
  double value = 0;
  const char* begin = ascii.data();
  const char* end = begin + ascii.size();
  // std::from_chars accepts a leading '-' but not '+', so a plus sign is stepped over; std::strtod
  // on overflow gives a signed HUGE_VAL.
  if (!ascii.empty() && ascii[0] == '+') ++begin;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    return std::strtod(ascii.c_str(), nullptr);  // keeps the sign of an overflow as infinity
  }
  return value;
}

}  // namespace

// Blanks are allowed only at the ends: "1 2" stops at the inner blank and fails the final check.
// Only half-width characters count; "1e" and "." are rejected, ".5" and "-3E+2" accepted.
bool IsNumericLiteral(ustring_view text) {
  size_t i = 0;
  size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    size_t exponentDigits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  return i == n;
}

namespace {

// Reads a numeric literal without allocating: plain integers of up to 15 digits exactly by
// hand, anything else through the C library from a small buffer. Nothing when it is not ASCII
// or too long for the buffer.
std::optional<double> ReadLiteralQuickly(ustring_view text) {
  // The buffer keeps one byte spare, so a text with 63 or more non-blank characters returns
  // nothing and falls back to the slower path.
  char buffer[64];
  size_t length = 0;
  bool plainInteger = true;
  for (char16_t c : text) {
    if (c == u' ') continue;
    if (c > 0x7F || length + 1 >= sizeof(buffer)) return std::nullopt;
    if (!(c >= u'0' && c <= u'9') && !(length == 0 && (c == u'-' || c == u'+')))
      plainInteger = false;
    buffer[length++] = static_cast<char>(c);
  }
  const char* begin = buffer;
  const char* end = buffer + length;
  const bool negative = length > 0 && buffer[0] == '-';
  if (length > 0 && (buffer[0] == '+' || buffer[0] == '-')) ++begin;
  // Fifteen digits stay below 2^53, so the hand-built integer converts to double exactly: "-123"
  // sums 123 after the sign and returns -123.
  if (plainInteger && end - begin <= 15) {
    int64_t value = 0;
    for (const char* p = begin; p < end; ++p) value = value * 10 + (*p - '0');
    return static_cast<double>(negative ? -value : value);
  }
  double value = 0;
  // Steps back onto the '-' that from_chars accepts; a '+' stays skipped because from_chars
  // rejects it.
  if (negative) --begin;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseNumber(ustring_view text) {
  // The most common number, a plain integer (an optional sign, then 1 to 15 digits), in one pass.
  const size_t digitsFrom = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  // The unsigned subtraction wraps characters below '0' to large values, so one compare rejects
  // every non-digit: "-42" returns -42, while "4.2" breaks out and goes on below.
  if (text.size() > digitsFrom && text.size() - digitsFrom <= 15) {
    int64_t value = 0;
    size_t i = digitsFrom;
    for (; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned>(text[i]) - u'0';
      if (digit > 9) break;
      value = value * 10 + digit;
    }
    if (i == text.size()) return static_cast<double>(text[0] == u'-' ? -value : value);
  }
  // A text whose first characters cannot begin a number (a key such as "k12") is told at once.
  size_t first = 0;
  while (first < text.size() && HalfWidthNumeric(text[first]) == u' ') ++first;
  // The sign and the lead are tested after mapping, so "＋５" and "．５" still pass here, but "k12" or
  // "-" return nothing without building any copy.
  if (first < text.size() &&
      (HalfWidthNumeric(text[first]) == u'+' || HalfWidthNumeric(text[first]) == u'-')) {
    ++first;
  }
  if (first == text.size()) return std::nullopt;
  const char16_t lead = HalfWidthNumeric(text[first]);
  if (!((lead >= u'0' && lead <= u'9') || lead == u'.')) return std::nullopt;
  // A half-width literal is read without allocating; the full-width conversion below runs only
  // when the quick reader declines.
  if (IsNumericLiteral(text)) {
    if (const auto quick = ReadLiteralQuickly(text)) return quick;
  }
  ustring half;
  half.reserve(text.size());
  for (char16_t c : text) half.push_back(HalfWidthNumeric(c));
  // Blanks survive only at the ends after this check, so dropping every blank leaves the plain
  // literal.
  if (!IsNumericLiteral(half)) return std::nullopt;
  std::string ascii;
  for (char16_t c : half) {
    if (c != u' ') ascii.push_back(static_cast<char>(c));
  }
  const double value = ReadAscii(ascii);
  // An overflow such as "1e999" reads as infinity and is reported as no number at all, unlike
  // ToNumber, which returns it.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Never fails: text with no leading number reads as 0, so "abc", "-" and "." all give 0.
double ToNumber(ustring_view text) {
  if (IsNumericLiteral(text)) {
    std::string ascii;
    ascii.reserve(text.size());
    for (char16_t c : text) {
      if (c != u' ') ascii.push_back(static_cast<char>(c));
    }
    return ReadAscii(ascii);
  }
  // The leading numeric part, read the way the language has always read it.
  size_t i = 0;
  auto skippable = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  auto at = [&](size_t k) { return k < text.size() ? HalfWidthNumeric(text[k]) : u'\0'; };
  auto skip = [&] {
    while (i < text.size() && skippable(at(i))) ++i;
  };
  skip();
  // A hex number after "&H" takes at most 16 digits so that it fits a uint64_t; "&HFF" gives 255
  // and later characters are ignored. Values above 2^53 are rounded by the double conversion.
  if (at(i) == u'&' && (at(i + 1) == u'H' || at(i + 1) == u'h')) {
    i += 2;
    uint64_t value = 0;
    size_t digits = 0;
    while (i < text.size() && digits < 16) {
      const char16_t c = at(i);
      int digit;
      if (c >= u'0' && c <= u'9') {
        digit = c - u'0';
      } else if (c >= u'A' && c <= u'F') {
        digit = c - u'A' + 10;
      } else if (c >= u'a' && c <= u'f') {
        digit = c - u'a' + 10;
      } else {
        break;
      }
      value = value * 16 + static_cast<uint64_t>(digit);
      ++digits;
      ++i;
    }
    return static_cast<double>(value);
  }
  std::string ascii;
  if (at(i) == u'+' || at(i) == u'-') {
    ascii.push_back(static_cast<char>(at(i)));
    ++i;
  }
  bool point = false;
  size_t digits = 0;
  // Blanks, tabs, line breaks and full-width blanks between digits are skipped, so "1 2 3" reads
  // as 123 and "12abc" as 12. The 400-character cap matches what ReadAscii is meant for.
  while (i < text.size() && ascii.size() < 400) {
    skip();
    const char16_t c = at(i);
    if (c >= u'0' && c <= u'9') {
      ascii.push_back(static_cast<char>(c));
      ++digits;
    } else if (c == u'.' && !point) {
      ascii.push_back('.');
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (digits == 0) return 0;
  skip();
  // An exponent is kept only when it has a digit: "5e" reads as 5. The 8-character limit allows
  // six exponent digits after a sign or seven without.
  if (at(i) == u'E' || at(i) == u'e') {
    std::string exponent = "e";
    size_t k = i + 1;
    if (at(k) == u'+' || at(k) == u'-') exponent.push_back(static_cast<char>(at(k++)));
    size_t exponentDigits = 0;
    while (k < text.size() && at(k) >= u'0' && at(k) <= u'9' && exponent.size() < 8) {
      exponent.push_back(static_cast<char>(at(k++)));
      ++exponentDigits;
    }
    if (exponentDigits > 0) ascii += exponent;
  }
  return ReadAscii(ascii);
}

ustring NumberToText(double value) {
  // -0 compares equal to 0, so both come out as "0" with no sign.
  if (value == 0) return u"0";  // also -0
  char buffer[64];
  if (IsWholeUnder1e15(value)) {
    return IntToText(static_cast<long long>(value));
  }
  // Fifteen significant digits in general format: 1.0/3 becomes "0.333333333333333" and 1e20
  // becomes "1e+20" before the letter is raised.
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
  ustring text(buffer, result.ptr);
  // Exponents read like the rest of the language's numbers: 1E+20, 1E-07.
  const size_t e = text.find(u'e');
  if (e != ustring::npos) text[e] = u'E';
  return text;
}

double RoundHalfEven(double value) {
  // Under the default rounding mode std::nearbyint rounds ties to even: 2.5 gives 2 and 3.5 gives
  // 4.
  return std::nearbyint(value);
}

std::optional<int16_t> ToInt16(double value) {
  const double rounded = RoundHalfEven(value);
  // The negated range test also rejects NaN; 32767.4 rounds to 32767 and passes, while 32767.5
  // rounds to 32768 and fails.
  if (!(rounded >= -32768 && rounded <= 32767)) return std::nullopt;
  return static_cast<int16_t>(rounded);
}

std::optional<int32_t> ToInt32(double value) {
  const double rounded = RoundHalfEven(value);
  // As with ToInt16, NaN and values that round outside the range return nothing rather than an
  // undefined cast.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<int32_t>(rounded);
}

}  // namespace wagora
