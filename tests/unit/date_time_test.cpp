// Dates of the platform layer: reading, construction with carries, arithmetic, texts and names.
#include "platform/date_time.h"

#include <gtest/gtest.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

#include "tests/unit/test_support.h"

namespace wagora::testing {
namespace {

using platform::DateTime;

// A moment written as "yyyy-mm-dd hh:nn:ss" for readable comparisons.
std::string Show(std::optional<DateTime> moment) {
  // An absent date prints as none, so failures compare as plain text.
  if (!moment) return "none";
  const platform::DateFields f = platform::SplitDate(*moment);
  char buffer[64];
  snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour,
           f.minute, f.second);
  return buffer;
}

// The result is dereferenced without a check, so only valid dates may be passed.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return *platform::MakeDate(year, month, day, hour, minute, second);
}

TEST(DateTimeTest, ReadsTheLocaleSpellings) {
  // Texts without a year, such as 4/11, take the current year, so that expectation is built at run
  // time.
  const int thisYear = platform::SplitDate(platform::Now()).year;
  const std::string currentApril11 = std::to_string(thisYear) + "-04-11 00:00:00";
  struct Case {
    const char* text;
    std::string expected;
  } cases[] = {
      {"2005/04/11", "2005-04-11 00:00:00"},
      {"2005-4-1", "2005-04-01 00:00:00"},
      {"2005.04.11", "2005-04-11 00:00:00"},
      {"２００５／０４／１１", "2005-04-11 00:00:00"},
      {" 2005/04/11 ", "2005-04-11 00:00:00"},
      {"05/04/11", "2005-04-11 00:00:00"},
      {"35/04/11", "1935-04-11 00:00:00"},
      {"04-11-2005", "2005-04-11 00:00:00"},  // the order 日付 writes
      {"2005/04", "2005-04-01 00:00:00"},
      {"4/11", currentApril11},
      {"2005/04/11 9:05:07", "2005-04-11 09:05:07"},
      {"2005-04-11T09:05:07", "2005-04-11 09:05:07"},
      {"2005/04/11　9：05", "2005-04-11 09:05:00"},
      {"9:05", "1899-12-30 09:05:00"},
      {"午後3:00", "1899-12-30 15:00:00"},
      {"3:00 pm", "1899-12-30 15:00:00"},
      {"12:00 AM", "1899-12-30 00:00:00"},
      {"9時5分7秒", "1899-12-30 09:05:07"},
      {"9時", "1899-12-30 09:00:00"},
      {"2005年4月11日", "2005-04-11 00:00:00"},
      {"2005年 4月", "2005-04-01 00:00:00"},
      {"平成17年4月11日", "2005-04-11 00:00:00"},
      {"令和元年5月1日 10時", "2019-05-01 10:00:00"},
      {"2005年4月11日9時5分", "2005-04-11 09:05:00"},
      {"2000/02/29", "2000-02-29 00:00:00"},
      {"9999/12/31 23:59:59", "9999-12-31 23:59:59"},
      {"100/1/1", "0100-01-01 00:00:00"},
      // Not dates.
      {"", "none"},
      {"abc", "none"},
      {"2005", "none"},
      {"3.5", "none"},
      {"2005/02/29", "none"},
      {"2005/13/01", "none"},
      {"2005/04/11x", "none"},
      {"2005/04/", "none"},
      {"25:00", "none"},
      {"12:60", "none"},
      {"13:00 PM", "none"},
      {"10000/1/1", "none"},
      {"99/1/1/1", "none"},
      {"1234567890/1/1", "none"},
  };
  // Two-digit years fall into a century window: 05 gives 2005 and 35 gives 1935. A time alone
  // lands on day 0, 1899-12-30, and a year and month alone take day 1. Full-width digits and era
  // names read like their ASCII forms.
  for (const Case& c : cases) {
    EXPECT_EQ(Show(platform::ReadDate(U(c.text))), c.expected) << c.text;
  }
}

TEST(DateTimeTest, ConstructionCarriesIntoTheNextUnit) {
  struct Case {
    int64_t y, m, d, h, n, s;
    const char* expected;
  } cases[] = {
      {2005, 13, 1, 0, 0, 0, "2006-01-01 00:00:00"},
      {2005, 2, 30, 0, 0, 0, "2005-03-02 00:00:00"},
      {2005, 3, 0, 0, 0, 0, "2005-02-28 00:00:00"},
      {2005, 4, 11, 25, 0, 0, "2005-04-12 01:00:00"},
      {2005, 4, 11, 0, -1, 0, "2005-04-10 23:59:00"},
      {2005, 4, 11, 0, 0, 3600, "2005-04-11 01:00:00"},
      {5, 4, 11, 0, 0, 0, "2005-04-11 00:00:00"},
      {99, 1, 1, 0, 0, 0, "1999-01-01 00:00:00"},
      {10000, 1, 1, 0, 0, 0, "none"},
      {100, 1, 0, 0, 0, 0, "none"},  // the last day of year 99 is before the calendar
      {32767, 32767, 32767, 32767, 32767, 32767, "none"},
  };
  // Each unit overflows into the next. Day 30 of February 2005 is March 2 (28 + 2), day 0 of March
  // is February 28, and minute -1 borrows from the hour. Years 5 and 99 become 2005 and 1999, as
  // two-digit years do in text.
  for (const Case& c : cases) {
    EXPECT_EQ(Show(platform::MakeDate(c.y, c.m, c.d, c.h, c.n, c.s)), c.expected)
        << c.y << "/" << c.m << "/" << c.d << " " << c.h << ":" << c.n << ":" << c.s;
  }
}

TEST(DateTimeTest, SerialDates) {
  // Serials count days from 1899-12-30: 38453 is 2005-04-11, and the fraction .5 adds 12 hours.
  EXPECT_EQ(Show(platform::DateFromSerial(38453)), "2005-04-11 00:00:00");
  EXPECT_EQ(Show(platform::DateFromSerial(38453.5)), "2005-04-11 12:00:00");
  // Before day 0 the fraction still counts forward from the day's midnight.
  EXPECT_EQ(Show(platform::DateFromSerial(-1.25)), "1899-12-29 06:00:00");
  // A serial beyond the calendar gives none.
  EXPECT_EQ(Show(platform::DateFromSerial(1e12)), "none");
}

TEST(DateTimeTest, AddsUnits) {
  struct Case {
    const char16_t* unit;
    double amount;
    DateTime from;
    const char* expected;
  } cases[] = {
      {u"d", 1, At(2005, 4, 30), "2005-05-01 00:00:00"},
      {u"m", 1, At(2005, 1, 31), "2005-02-28 00:00:00"},
      {u"m", 1, At(2004, 1, 31), "2004-02-29 00:00:00"},
      {u"m", -13, At(2005, 3, 31, 10), "2004-02-29 10:00:00"},
      {u"yyyy", 1, At(2004, 2, 29), "2005-02-28 00:00:00"},
      {u"q", 1, At(2005, 11, 30), "2006-02-28 00:00:00"},
      {u"ww", 2, At(2005, 4, 11), "2005-04-25 00:00:00"},
      {u"w", 2, At(2005, 4, 11), "2005-04-13 00:00:00"},
      {u"h", 25, At(2005, 4, 11, 1), "2005-04-12 02:00:00"},
      {u"n", -61, At(2005, 4, 11), "2005-04-10 22:59:00"},
      {u"s", 59, At(2005, 4, 11), "2005-04-11 00:00:59"},
      {u"D", 1.9, At(2005, 4, 11), "2005-04-12 00:00:00"},  // whole units, either case
      {u"d", -1.9, At(2005, 4, 11), "2005-04-10 00:00:00"},
      {u"yyyy", 8000, At(2005, 4, 11), "none"},
      {u"d", 1e300, At(2005, 4, 11), "none"},
      {u"x", 1, At(2005, 4, 11), "none"},
      {u"", 1, At(2005, 4, 11), "none"},
  };
  // Months, quarters and years keep the day but clamp it to the last day of the target month.
  // January 31 plus one month is February 28 in 2005 and February 29 in 2004. q adds 3 months, ww
  // adds weeks and w adds days. Fractions are cut toward zero, so 1.9 adds 1 and -1.9 subtracts 1.
  // An unknown or empty unit, or a result off the calendar, gives none.
  for (const Case& c : cases) {
    EXPECT_EQ(Show(platform::AddToDate(c.unit, c.amount, c.from)), c.expected)
        << ToUtf8(c.unit) << " " << c.amount;
  }
}

TEST(DateTimeTest, CountsUnitBoundaries) {
  struct Case {
    const char16_t* unit;
    DateTime first, second;
    std::optional<int64_t> expected;
  } cases[] = {
      {u"d", At(2005, 4, 11), At(2005, 4, 12), 1},
      {u"d", At(2005, 4, 12), At(2005, 4, 11), -1},
      {u"d", At(2005, 4, 11, 23, 59), At(2005, 4, 12, 0, 1), 1},
      {u"yyyy", At(2004, 12, 31), At(2005, 1, 1), 1},
      {u"m", At(2005, 1, 31), At(2005, 2, 1), 1},
      {u"q", At(2005, 3, 31), At(2005, 4, 1), 1},
      {u"w", At(2005, 4, 11), At(2005, 4, 24), 1},
      {u"w", At(2005, 4, 24), At(2005, 4, 11), -1},
      // Saturday to the next day, a Sunday: one week boundary.
      {u"ww", At(2005, 4, 16), At(2005, 4, 17), 1},
      {u"ww", At(2005, 4, 17), At(2005, 4, 23), 0},
      {u"ww", At(2005, 4, 23), At(2005, 4, 9), -2},
      {u"h", At(2005, 4, 11, 9, 59), At(2005, 4, 11, 10, 0), 1},
      {u"n", At(2005, 4, 11, 9, 59, 59), At(2005, 4, 11, 10, 0, 0), 1},
      {u"s", At(2005, 4, 11), At(2005, 4, 12), 86400},
      {u"h", At(1899, 12, 29, 23), At(1899, 12, 30, 1), 2},
      {u"x", At(2005, 4, 11), At(2005, 4, 12), std::nullopt},
  };
  // Counts the unit boundaries crossed, not the whole units elapsed, so 23:59 to 00:01 crosses one
  // day. w gives 1 for the 13 days from April 11 to 24. ww counts the Sundays passed: going back
  // from Saturday April 23 to Saturday April 9 passes April 17 and 10, giving -2. Hours across day
  // 0 count as anywhere else.
  for (const Case& c : cases) {
    EXPECT_EQ(platform::DateDifference(c.unit, c.first, c.second), c.expected) << ToUtf8(c.unit);
  }
}

TEST(DateTimeTest, WeekdaysAndWeeksOfTheYear) {
  // Weekdays number Sunday as 1, so Monday is 2 and Saturday, 1899-12-30, is 7.
  EXPECT_EQ(platform::SplitDate(At(2005, 4, 11)).weekday, 2);  // a Monday
  EXPECT_EQ(platform::SplitDate(At(1899, 12, 30)).weekday, 7);
  EXPECT_EQ(platform::SplitDate(At(1800, 1, 5)).weekday, 1);
  // 2005-01-01 was a Saturday: the 2nd starts week 2; December 31 falls in week 53.
  EXPECT_EQ(platform::WeekOfYear(platform::SplitDate(At(2005, 1, 1))), 1);
  EXPECT_EQ(platform::WeekOfYear(platform::SplitDate(At(2005, 1, 2))), 2);
  EXPECT_EQ(platform::WeekOfYear(platform::SplitDate(At(2005, 12, 31))), 53);
}

// The texts follow the locale's own short date and medium time patterns.
TEST(DateTimeTest, TextsFollowTheLocale) {
  // The expected texts come from ICU itself, using the Japan locale's short date and medium time
  // patterns. They are formatted in GMT so that the instant below shows as 09:05:07.
  UErrorCode status = U_ZERO_ERROR;
  auto pattern = [](icu::DateFormat::EStyle date, icu::DateFormat::EStyle time) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(date, time, icu::Locale::getJapan()));
    icu::UnicodeString text;
    static_cast<icu::SimpleDateFormat*>(format.get())->toPattern(text);
    return text;
  };
  icu::SimpleDateFormat dateFormat(pattern(icu::DateFormat::kShort, icu::DateFormat::kNone),
                                   icu::Locale::getJapan(), status);
  icu::SimpleDateFormat timeFormat(pattern(icu::DateFormat::kNone, icu::DateFormat::kMedium),
                                   icu::Locale::getJapan(), status);
  ASSERT_TRUE(U_SUCCESS(status));
  dateFormat.setTimeZone(*icu::TimeZone::getGMT());
  timeFormat.setTimeZone(*icu::TimeZone::getGMT());
  auto expected = [](icu::SimpleDateFormat& format, double udate) {
    icu::UnicodeString text;
    format.format(udate, text);
    std::string utf8;
    return text.toUTF8String(utf8);
  };
  // 2005-04-11 09:05:07 UTC as ICU counts it.
  const double udate = 1113210307000.0;
  const DateTime moment = At(2005, 4, 11, 9, 5, 7);
  EXPECT_EQ(ToUtf8(platform::ShortDateText(moment)), expected(dateFormat, udate));
  EXPECT_EQ(ToUtf8(platform::TimeText(moment)), expected(timeFormat, udate));
  // DateText joins the date and the time with one space when both are present.
  EXPECT_EQ(ToUtf8(platform::DateText(moment)),
            expected(dateFormat, udate) + " " + expected(timeFormat, udate));
  // Midnight shows the date alone; day 0 the time alone.
  EXPECT_EQ(ToUtf8(platform::DateText(At(2005, 4, 11))), expected(dateFormat, udate));
  // TimePart drops the date and leaves day 0, so only the time is shown.
  EXPECT_EQ(ToUtf8(platform::DateText(moment.TimePart())), expected(timeFormat, udate));
}

TEST(DateTimeTest, NamesFollowTheLocale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(icu::Locale::getJapan(), status);
  ASSERT_TRUE(U_SUCCESS(status));
  int32_t count = 0;
  // ICU's weekday array is indexed from 1 for Sunday, the same numbering WeekdayName takes.
  const icu::UnicodeString* names = symbols.getWeekdays(count);
  for (int weekday = 1; weekday <= 7; ++weekday) {
    std::string utf8;
    EXPECT_EQ(ToUtf8(platform::WeekdayName(weekday)), names[weekday].toUTF8String(utf8));
  }
  // Numbers outside 1 to 7 give empty text.
  EXPECT_EQ(platform::WeekdayName(0), u"");
  EXPECT_EQ(platform::WeekdayName(8), u"");
}

TEST(DateTimeTest, JapaneseEras) {
  // 2005 is year 17 of 平成, and 2019-05-01, the first day of 令和, is its year 1.
  const platform::JapaneseEra heisei = platform::JapaneseEraOf(At(2005, 4, 11));
  EXPECT_EQ(heisei.name, u"平成");
  EXPECT_EQ(heisei.initial, u"H");
  EXPECT_EQ(heisei.year, 17);
  const platform::JapaneseEra reiwa = platform::JapaneseEraOf(At(2019, 5, 1));
  EXPECT_EQ(reiwa.name, u"令和");
  EXPECT_EQ(reiwa.year, 1);
}

}  // namespace
}  // namespace wagora::testing
