// Functions whose texts the Japanese locale decides: the expectations come from ICU itself.
#include <gtest/gtest.h>
#include <unicode/datefmt.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

// toUTF8String appends to the given string and returns it, so the result is the whole text.
std::string Utf8(const icu::UnicodeString& text) {
  std::string utf8;
  return text.toUTF8String(utf8);
}

// The locale's short date and medium time of a UTC moment.
std::string LocaleDate(double udate, bool withDate, bool withTime) {
  // The Japanese short date and medium time formatters are set to GMT, so the expected texts for a
  // UTC moment do not depend on the machine's time zone.
  std::unique_ptr<icu::DateFormat> date(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale::getJapan()));
  std::unique_ptr<icu::DateFormat> time(
      icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, icu::Locale::getJapan()));
  date->setTimeZone(*icu::TimeZone::getGMT());
  time->setTimeZone(*icu::TimeZone::getGMT());
  icu::UnicodeString dateText, timeText;
  date->format(udate, dateText);
  time->format(udate, timeText);
  // When both parts are asked for, they are joined with one blank, date first.
  if (withDate && withTime) return Utf8(dateText) + " " + Utf8(timeText);
  return withDate ? Utf8(dateText) : Utf8(timeText);
}

// Picks ICU's Japanese currency or percent format and returns the value's text in UTF-8.
std::string LocaleNumber(bool currency, double value) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      currency ? icu::NumberFormat::createCurrencyInstance(icu::Locale::getJapan(), status)
               : icu::NumberFormat::createPercentInstance(icu::Locale::getJapan(), status));
  icu::UnicodeString text;
  format->format(value, text);
  return Utf8(text);
}

constexpr double kHour = 3600000.0;
constexpr double kApril11 = 1113177600000.0;  // 2005-04-11 00:00 UTC

// Each 表示 in a script must add one entry to ui.boxes, in the order of the lines.
class LocaleFunctionsTest : public EngineTest {};

TEST_F(LocaleFunctionsTest, DateResultsAreTheLocaleTexts) {
  RunScript(
      "日付計算（「時」,1,「2005/04/30 23:30:00」）を表示\n"
      "日付計算（「日」,1,「2005/04/10 9:05:07」）を表示\n"
      "今（2005,4,11,9,5,7）を表示\n"
      "今（2005,4,11）を表示\n"
      "時間形式（「2005/04/11 9:05:07」）を表示\n"
      "日付形式（「2005/04/11 9:05:07」）を表示\n"
      "書式（「2005/04/11 15:00」,「c」）を表示\n");
  // 11 April plus 19 days is 30 April. Adding one hour to 23:30 on 30 April crosses into 1 May at
  // 00:30, which is april30 + 24.5 hours.
  const double april30 = kApril11 + 19 * 24 * kHour;
  const double nine = 9 * kHour + 5 * 60000.0 + 7000.0;
  // 今 with only a date still yields date and time, at midnight. 時間形式 keeps only the time and 日付形式
  // only the date.
  const std::vector<std::string> expected = {
      LocaleDate(april30 + 24.5 * kHour, true, true), LocaleDate(kApril11 + nine, true, true),
      LocaleDate(kApril11 + nine, true, true),        LocaleDate(kApril11, true, true),
      LocaleDate(kApril11 + nine, false, true),       LocaleDate(kApril11, true, false),
      LocaleDate(kApril11 + 15 * kHour, true, true),
  };
  EXPECT_EQ(ui.boxes, expected);
}

// The full-width text 「１．５」 must be read as the number 1.5 before it is formatted as a percent.
TEST_F(LocaleFunctionsTest, PercentAndCurrencyAreTheLocaleTexts) {
  RunScript(
      "パーセント（0.25）を表示\n"
      "パーセント（「１．５」）を表示\n"
      "通貨形式（1234567）を表示\n"
      "通貨形式（-5）を表示\n"
      "書式（1234,「Currency」）を表示\n");
  const std::vector<std::string> expected = {
      LocaleNumber(false, 0.25), LocaleNumber(false, 1.5), LocaleNumber(true, 1234567),
      LocaleNumber(true, -5),    LocaleNumber(true, 1234),
  };
  EXPECT_EQ(ui.boxes, expected);
}

}  // namespace
}  // namespace wagora::testing
