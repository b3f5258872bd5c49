// Dates and times of the Japanese locale: reading, construction, arithmetic, names and texts.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "base/text.h"

namespace wagora::platform {

inline constexpr int64_t kSecondsPerDay = 86400;

// A moment of local wall-clock time, in whole seconds counted from 1899-12-30 00:00:00 (negative
// before it). Day 0 is the date that a bare time stands on, as in the serial dates that scripts
// have always exchanged with other programs. Dates run from 100-01-01 to 9999-12-31.
struct DateTime {
  int64_t seconds = 0;

  int64_t Days() const;         // the day number, counted from 1899-12-30
  int32_t SecondOfDay() const;  // 0 to 86399
  bool HasTime() const { return SecondOfDay() != 0; }
  DateTime DatePart() const { return {Days() * kSecondsPerDay}; }
  DateTime TimePart() const { return {SecondOfDay()}; }
};

// The calendar fields of a moment.
struct DateFields {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;    // Sunday 1 to Saturday 7
  int dayOfYear = 0;  // 1 to 366
};

// Reads a date, a time, or a date followed by a time. Full-width characters are made half-width
// first. Dates: year/month/day with "/", "-" or "." (two-digit years fall in 1930-2029), a month
// and day of the current year, month-day-year with a four-digit year last, 2005年4月11日 with an
// optional era (平成17年4月11日). Times: 9:05, 9:05:07, 9時5分7秒, with 午前/午後 or AM/PM.
// Nothing when the text is none of these or names no real date.
std::optional<DateTime> ReadDate(ustring_view text);

// The moment of the given fields; values beyond their unit carry into the next one (month 13 is
// January of the next year, day 0 the last day of the previous month). Years 0 to 99 mean
// 2000-2029 and 1930-1999. Nothing when the result leaves the calendar's range.
std::optional<DateTime> MakeDate(int64_t year, int64_t month, int64_t day, int64_t hour = 0,
                                 int64_t minute = 0, int64_t second = 0);

// A serial date: the whole days counted from 1899-12-30 and the time as the day's fraction
// (before 1899-12-30 the fraction still counts forward from the day's midnight).
std::optional<DateTime> DateFromSerial(double serial);

DateFields SplitDate(DateTime moment);

// The current local date and time, and seconds since local midnight with their fraction.
DateTime Now();
double SecondsSinceMidnight();
// A moment of the file system (seconds since the Unix epoch) in local time.
std::optional<DateTime> FromUnixTime(std::time_t time);

// Adds `amount` units to a moment. Units: "yyyy" years, "q" quarters, "m" months (the day is
// kept, or the month's last day when it is shorter), "y", "d" and "w" days, "ww" weeks, "h"
// hours, "n" minutes, "s" seconds; letters in either case. A fractional amount is cut to its
// whole part. Nothing for another unit or a result outside the calendar.
std::optional<DateTime> AddToDate(ustring_view unit, double amount, DateTime moment);

// The number of unit boundaries crossed from `first` to `second` (negative when `second` is
// earlier): the units of AddToDate, where "w" counts whole weeks and "ww" the Sundays between.
std::optional<int64_t> DateDifference(ustring_view unit, DateTime first, DateTime second);

// Week of the year with weeks starting on Sunday; the first week contains January 1.
int WeekOfYear(const DateFields& fields);

// Texts of the locale: the short date (2005/04/11), the time (9:05:07), and both as a value is
// shown: the time alone on day 0, the date alone at midnight, otherwise date, blank, time.
ustring ShortDateText(DateTime moment);
ustring LongDateText(DateTime moment);
ustring TimeText(DateTime moment);
ustring DateText(DateTime moment);

// Names of the locale (Japanese) and of English, for weekdays 1 (Sunday) to 7 and months 1 to 12.
ustring WeekdayName(int weekday);       // 月曜日
ustring ShortWeekdayName(int weekday);  // 月
ustring EnglishWeekdayName(int weekday, bool abbreviated);
ustring EnglishMonthName(int month, bool abbreviated);
ustring AmPmText(bool afternoon);  // 午前, 午後

// The Japanese era of a moment: its name (平成), its initial (H) and the year within it.
struct JapaneseEra {
  ustring name;
  ustring initial;
  int year = 0;
};
JapaneseEra JapaneseEraOf(DateTime moment);

}  // namespace wagora::platform
