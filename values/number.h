// Numbers as texts: reading a text as a number and writing a number as text.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "base/text.h"

namespace wagora {

// Whether a text, apart from blanks at both ends, is an optionally signed decimal number with an
// optional exponent ("E" and an optionally signed integer).
bool IsNumericLiteral(ustring_view text);

// The number a text reads as: the whole text when it is a numeric literal, otherwise its leading
// numeric part after full-width digits and signs became half-width (blanks, tabs and line feeds
// inside that part are skipped; "&H" starts a hexadecimal number). 0 when there is none.
double ToNumber(ustring_view text);

// The number of a text that reads as a number as a whole (full-width digits and signs allowed),
// or nothing.
std::optional<double> ParseNumber(ustring_view text);

// At most 15 significant digits, no trailing zeros, integers without a point.
ustring NumberToText(double value);

// Rounds to the nearest integer, halves to even.
double RoundHalfEven(double value);

// An integer of at most 15 digits (-0 included). Tested through the integer conversion, which is
// exact in that range and, unlike std::trunc, needs no call into the C library.
inline bool IsWholeUnder1e15(double value) {
  return std::fabs(value) < 1e15 && value == static_cast<double>(static_cast<int64_t>(value));
}

// An integer of at most 15 digits, and not -0: its text reads back as exactly that number.
inline bool IsExactInteger(double value) {
  return IsWholeUnder1e15(value) && !(value == 0 && std::signbit(value));
}

// Conversions of a number to the integer widths the language uses; nothing when out of range.
std::optional<int16_t> ToInt16(double value);
std::optional<int32_t> ToInt32(double value);

// A numeric overflow inside a function: reported by the function call as the overflow warning.
struct NumericOverflow {};

}  // namespace wagora
