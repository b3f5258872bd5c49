// The locale's percent and currency texts through ICU's number formats of ja_JP.
#include "platform/locale_numbers.h"

#include <unicode/unum.h>

#include <cmath>
#include <memory>

#include "platform/icu_library.h"

namespace wagora::platform {

namespace {

// Lets a unique_ptr close the ICU number format through the loaded ICU library when its handle is
// destroyed.
struct NumberFormatCloser {
  void operator()(UNumberFormat* format) const { WAGORA_ICU(unum_close)(format); }
};
using NumberFormatHandle = std::unique_ptr<UNumberFormat, NumberFormatCloser>;

// The locale's currency or percent format; nothing without ICU.
NumberFormatHandle MakeLocaleFormat(UNumberFormatStyle style) {
  if (!kIcuLibrary.Loaded()) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  NumberFormatHandle format(WAGORA_ICU(unum_open)(style, nullptr, 0, "ja_JP", nullptr, &status));
  if (U_FAILURE(status)) return nullptr;
  // Halves round away from zero, so a currency value of 1234.5 reads "￥1,235" rather than the even
  // "￥1,234".
  WAGORA_ICU(unum_setAttribute)(format.get(), UNUM_ROUNDING_MODE, UNUM_ROUND_HALFUP);
  return format;
}

std::optional<ustring> FormatWithLocale(const UNumberFormat* format, double value) {
  // A null format, from missing ICU or a failed open, and NaN or infinity all give nothing instead
  // of text.
  if (!format || !std::isfinite(value)) return std::nullopt;
  return IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
    return WAGORA_ICU(unum_formatDouble)(format, value, buffer, capacity, nullptr, status);
  });
}

}  // namespace

std::optional<ustring> PercentText(double value) {
  // Made once, on the first call; a format that could not be opened stays null, so every later
  // call also gives nothing.
  static const auto format = MakeLocaleFormat(UNUM_PERCENT);
  return FormatWithLocale(format.get(), value);
}

std::optional<ustring> CurrencyText(double value) {
  static const auto format = MakeLocaleFormat(UNUM_CURRENCY);
  return FormatWithLocale(format.get(), value);
}

}  // namespace wagora::platform
