// Dates and times through ICU: a proleptic Gregorian calendar in UTC holds the local wall-clock
// time, so that no daylight-saving rule ever shifts a script's dates.
#include "platform/date_time.h"

#include <time.h>
#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <array>
#include <cmath>
#include <memory>

#include "platform/icu_library.h"
#include "platform/text_services.h"

namespace wagora::platform {

namespace {

constexpr int64_t kUnixEpochDay = 25569;  // 1970-01-01 as a day number
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr int64_t kFirstDay = -657434;  // 100-01-01
constexpr int64_t kLastDay = 2958465;   // 9999-12-31

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) {
  return a - FloorDiv(a, b) * b;
}

bool InRange(int64_t seconds) {
  return seconds >= kFirstDay * kSecondsPerDay && seconds < (kLastDay + 1) * kSecondsPerDay;
}

double ToUDate(int64_t days) {
  return static_cast<double>(days - kUnixEpochDay) * kMillisecondsPerDay;
}

int64_t DaysOfUDate(double udate) {
  return static_cast<int64_t>(std::floor(udate / kMillisecondsPerDay)) + kUnixEpochDay;
}

constexpr char kJapan[] = "ja_JP";
constexpr char kEnglish[] = "en";
constexpr char kJapaneseCalendar[] = "ja_JP@calendar=japanese";
constexpr char16_t kGmt[] = u"GMT";
// A change to Gregorian rules before the first date a calendar holds: Gregorian rules for all
// years, as the dates of scripts have always been counted.
constexpr UDate kGregorianAlways = -8.64e15;

struct CalendarCloser {
  void operator()(UCalendar* calendar) const { WAGORA_ICU(ucal_close)(calendar); }
};
using CalendarHandle = std::unique_ptr<UCalendar, CalendarCloser>;

struct DateFormatCloser {
  void operator()(UDateFormat* format) const { WAGORA_ICU(udat_close)(format); }
};
using DateFormatHandle = std::unique_ptr<UDateFormat, DateFormatCloser>;

// A Gregorian calendar of the Japanese locale in UTC; with `always`, on Gregorian rules for all
// years, else on Julian rules before 1582 as ICU counts by default. Nothing without ICU.
CalendarHandle MakeGregorianCalendar(bool always) {
  if (!kIcuLibrary.Loaded()) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  CalendarHandle made(WAGORA_ICU(ucal_open)(kGmt, -1, kJapan, UCAL_GREGORIAN, &status));
  if (always) WAGORA_ICU(ucal_setGregorianChange)(made.get(), kGregorianAlways, &status);
  if (U_FAILURE(status)) return nullptr;
  return made;
}

// The one calendar every computation shares, created once because ICU calendars are costly to
// build.
UCalendar* SharedCalendar() {
  static const CalendarHandle calendar = MakeGregorianCalendar(true);
  return calendar.get();
}

// The day number of a year, month and day; a lenient calendar carries values beyond their unit.
std::optional<int64_t> DayNumber(int64_t year, int64_t month, int64_t day, bool lenient) {
  UCalendar* calendar = SharedCalendar();
  constexpr int64_t kLimit = 1'000'000;
  if (!calendar || std::abs(year) > kLimit || std::abs(month) > kLimit * 12 ||
      std::abs(day) > kLimit * 366) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  WAGORA_ICU(ucal_clear)(calendar);
  WAGORA_ICU(ucal_setAttribute)(calendar, UCAL_LENIENT, lenient);
  const auto setDate = WAGORA_ICU(ucal_setDate);
  setDate(calendar, static_cast<int32_t>(year), static_cast<int32_t>(month - 1),
          static_cast<int32_t>(day), &status);
  const UDate udate = WAGORA_ICU(ucal_getMillis)(calendar, &status);
  WAGORA_ICU(ucal_setAttribute)(calendar, UCAL_LENIENT, true);
  if (U_FAILURE(status)) return std::nullopt;
  return DaysOfUDate(udate);
}

// Adds months to a day number; the day of the month is pinned to the last day of a shorter month.
std::optional<int64_t> AddMonths(int64_t days, int64_t months) {
  UCalendar* calendar = SharedCalendar();
  if (!calendar || std::abs(months) > 200'000) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  WAGORA_ICU(ucal_setMillis)(calendar, ToUDate(days), &status);
  WAGORA_ICU(ucal_add)(calendar, UCAL_MONTH, static_cast<int32_t>(months), &status);
  const UDate udate = WAGORA_ICU(ucal_getMillis)(calendar, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return DaysOfUDate(udate);
}

int WindowYear(int64_t year, int digits) {
  if (digits > 2) return static_cast<int>(year);
  return static_cast<int>(year < 30 ? 2000 + year : 1900 + year);
}

int CurrentYear() {
  return SplitDate(Now()).year;
}

struct Era {
  std::u16string_view name;
  int firstYear;
};
constexpr Era kEras[] = {
    {u"令和", 2019}, {u"平成", 1989}, {u"昭和", 1926}, {u"大正", 1912}, {u"明治", 1868},
};

// Reads the spellings of dates and times that ReadDate lists, over a half-width text.
class DateScanner {
 public:
  explicit DateScanner(ustring_view text) : text_(text) {}

  std::optional<DateTime> Read() {
    SkipBlanks();
    std::optional<int64_t> days;
    int64_t seconds = 0;
    bool any = false;
    const size_t start = pos_;
    if (auto date = ReadDatePart()) {
      days = *date;
      any = true;
      const size_t afterDate = pos_;
      SkipBlanks();
      // A time must be set apart from the date by a blank (or the "T" of 2005-04-11T09:05:07),
      // unless the date ends in 日 (2005年4月11日9時).
      const bool joined = text_[afterDate - 1] == u'日';
      if (pos_ == afterDate && !joined && !Accept(u'T') && !AtEnd()) return std::nullopt;
    } else {
      pos_ = start;
    }
    if (!AtEnd()) {
      const auto time = ReadTimePart();
      if (!time) return std::nullopt;
      seconds = *time;
      any = true;
    }
    SkipBlanks();
    if (!AtEnd() || !any) return std::nullopt;
    const int64_t total = days.value_or(0) * kSecondsPerDay + seconds;
    if (!InRange(total)) return std::nullopt;
    return DateTime{total};
  }

 private:
  struct Number {
    int64_t value;
    int digits;
  };

  bool AtEnd() const { return pos_ >= text_.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
  }
  bool Accept(char16_t c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Latin letters of a word match in either case.
  bool AcceptWord(ustring_view word) {
    if (text_.size() - pos_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      char16_t c = text_[pos_ + i];
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
      if (c != word[i]) return false;
    }
    pos_ += word.size();
    return true;
  }
  std::optional<Number> ReadNumber() {
    Number number{0, 0};
    while (!AtEnd() && text_[pos_] >= u'0' && text_[pos_] <= u'9') {
      if (++number.digits > 9) return std::nullopt;
      number.value = number.value * 10 + (text_[pos_++] - u'0');
    }
    if (number.digits == 0) return std::nullopt;
    return number;
  }

  std::optional<int64_t> ReadDatePart() {
    int eraFirstYear = 0;
    for (const Era& era : kEras) {
      if (AcceptWord(era.name)) {
        eraFirstYear = era.firstYear;
        SkipBlanks();
        break;
      }
    }
    std::optional<Number> first;
    if (eraFirstYear != 0 && AcceptWord(u"元")) {
      first = Number{1, 1};
    } else {
      first = ReadNumber();
    }
    if (!first) return std::nullopt;
    auto yearOf = [&](const Number& n) {
      return eraFirstYear != 0 ? static_cast<int>(eraFirstYear + n.value - 1)
                               : WindowYear(n.value, n.digits);
    };
    const size_t afterFirst = pos_;
    SkipBlanks();
    if (Accept(u'年')) {
      SkipBlanks();
      const auto month = ReadNumber();
      SkipBlanks();
      if (!month || !Accept(u'月')) return std::nullopt;
      int64_t day = 1;
      const size_t afterMonth = pos_;
      SkipBlanks();
      if (const auto dayNumber = ReadNumber()) {
        SkipBlanks();
        if (!Accept(u'日')) return std::nullopt;
        day = dayNumber->value;
      } else {
        pos_ = afterMonth;
      }
      return DayNumber(yearOf(*first), month->value, day, false);
    }
    if (eraFirstYear == 0 && Accept(u'月')) {
      SkipBlanks();
      const auto day = ReadNumber();
      SkipBlanks();
      if (!day || !Accept(u'日')) return std::nullopt;
      return DayNumber(CurrentYear(), first->value, day->value, false);
    }
    pos_ = afterFirst;
    const char16_t separator = Peek();
    if (separator != u'/' && separator != u'-' && separator != u'.') return std::nullopt;
    ++pos_;
    const auto second = ReadNumber();
    if (!second) return std::nullopt;
    if (!Accept(separator)) {
      // Two numbers: year and month, or month and day of the current year. A point never
      // separates only two numbers, so that 3.5 stays a number and no date.
      if (separator == u'.' || eraFirstYear != 0) return std::nullopt;
      if (first->digits > 2 || first->value > 31) {
        return DayNumber(first->value, second->value, 1, false);
      }
      if (second->digits > 2 || second->value > 31) {
        return DayNumber(second->value, first->value, 1, false);
      }
      return DayNumber(CurrentYear(), first->value, second->value, false);
    }
    const auto third = ReadNumber();
    if (!third) return std::nullopt;
    if (eraFirstYear != 0 || first->digits > 2 || first->value > 31) {
      return DayNumber(yearOf(*first), second->value, third->value, false);
    }
    // Month-day-year (the order of 日付) when the year is written last; day-month-year when the
    // first number cannot be a month.
    if (third->digits > 2 || third->value > 31) {
      if (first->value <= 12) return DayNumber(third->value, first->value, second->value, false);
      return DayNumber(third->value, second->value, first->value, false);
    }
    return DayNumber(yearOf(*first), second->value, third->value, false);
  }

  std::optional<int64_t> ReadTimePart() {
    int half = 0;  // 1 morning, 2 afternoon
    if (AcceptWord(u"午前")) {
      half = 1;
    } else if (AcceptWord(u"午後")) {
      half = 2;
    }
    SkipBlanks();
    const auto hour = ReadNumber();
    if (!hour) return std::nullopt;
    int64_t minute = 0;
    int64_t second = 0;
    if (Accept(u':')) {
      const auto m = ReadNumber();
      if (!m) return std::nullopt;
      minute = m->value;
      if (Accept(u':')) {
        const auto s = ReadNumber();
        if (!s) return std::nullopt;
        second = s->value;
      }
    } else if (Accept(u'時')) {
      SkipBlanks();
      if (const auto m = ReadNumber()) {
        SkipBlanks();
        if (!Accept(u'分')) return std::nullopt;
        minute = m->value;
        SkipBlanks();
        if (const auto s = ReadNumber()) {
          SkipBlanks();
          if (!Accept(u'秒')) return std::nullopt;
          second = s->value;
        }
      }
    } else {
      return std::nullopt;
    }
    SkipBlanks();
    if (half == 0) {
      if (AcceptWord(u"AM") || AcceptWord(u"午前")) {
        half = 1;
      } else if (AcceptWord(u"PM") || AcceptWord(u"午後")) {
        half = 2;
      }
    }
    int64_t h = hour->value;
    if (half != 0) {
      if (h > 12) return std::nullopt;
      h = h % 12 + (half == 2 ? 12 : 0);
    }
    if (h > 23 || minute > 59 || second > 59) return std::nullopt;
    return h * 3600 + minute * 60 + second;
  }

  ustring_view text_;
  size_t pos_ = 0;
};

// A date formatter of `locale` in UTC. A Gregorian formatter counts on Gregorian rules for all
// years, as the shared calendar does; ICU changes the rules of no other calendar.
DateFormatHandle MakeFormatter(std::u16string_view pattern, const char* locale) {
  if (!kIcuLibrary.Loaded()) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  DateFormatHandle formatter(WAGORA_ICU(udat_open)(UDAT_PATTERN, UDAT_PATTERN, locale, kGmt, -1,
                                                   pattern.data(),
                                                   static_cast<int32_t>(pattern.size()), &status));
  if (U_FAILURE(status)) return nullptr;
  UErrorCode changeStatus = U_ZERO_ERROR;
  const CalendarHandle calendar(
      WAGORA_ICU(ucal_clone)(WAGORA_ICU(udat_getCalendar)(formatter.get()), &changeStatus));
  WAGORA_ICU(ucal_setGregorianChange)(calendar.get(), kGregorianAlways, &changeStatus);
  if (U_SUCCESS(changeStatus)) WAGORA_ICU(udat_setCalendar)(formatter.get(), calendar.get());
  return formatter;
}

// The locale's own pattern for a date or time style; empty when there is none.
ustring LocalePattern(UDateFormatStyle dateStyle, UDateFormatStyle timeStyle) {
  if (!kIcuLibrary.Loaded()) return ustring();
  UErrorCode status = U_ZERO_ERROR;
  const DateFormatHandle format(
      WAGORA_ICU(udat_open)(timeStyle, dateStyle, kJapan, nullptr, -1, nullptr, -1, &status));
  if (U_FAILURE(status)) return ustring();
  const auto pattern = IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* error) {
    return WAGORA_ICU(udat_toPattern)(format.get(), false, buffer, capacity, error);
  });
  return pattern.value_or(ustring());
}

// A formatter of the locale's pattern for a date or time style.
DateFormatHandle MakeStyleFormatter(UDateFormatStyle dateStyle, UDateFormatStyle timeStyle) {
  return MakeFormatter(LocalePattern(dateStyle, timeStyle), kJapan);
}

ustring FormatWith(const UDateFormat* formatter, double udate) {
  if (!formatter) return ustring();
  const auto text = IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
    return WAGORA_ICU(udat_format)(formatter, udate, buffer, capacity, nullptr, status);
  });
  return text.value_or(ustring());
}

double MomentToUDate(DateTime moment) {
  return ToUDate(moment.Days()) + moment.SecondOfDay() * 1000.0;
}

// Names from the locale's symbols, read once: index 0 unused, then 1 to 7 or 1 to 12.
struct NameSet {
  std::array<ustring, 8> weekdays, shortWeekdays;
  std::array<ustring, 13> months, shortMonths;
  std::array<ustring, 2> amPm;
};

// Reads the symbols of `type` from `first` on into `names` from `at` on, as far as both go.
template <size_t N>
void ReadSymbols(const UDateFormat* format, UDateFormatSymbolType type, int32_t first,
                 std::array<ustring, N>& names, size_t at) {
  const int32_t count = WAGORA_ICU(udat_countSymbols)(format, type);
  for (int32_t i = first; i < count && at < N; ++i, ++at) {
    const auto name = IcuText([&](UChar* buffer, int32_t capacity, UErrorCode* status) {
      return WAGORA_ICU(udat_getSymbols)(format, type, i, buffer, capacity, status);
    });
    names[at] = name.value_or(ustring());
  }
}

NameSet LoadNames(const char* locale) {
  NameSet names;
  // A formatter of the locale holds the symbols of its calendar.
  const DateFormatHandle format = MakeFormatter(u"", locale);
  if (!format) return names;
  ReadSymbols(format.get(), UDAT_WEEKDAYS, 1, names.weekdays, 1);
  ReadSymbols(format.get(), UDAT_SHORT_WEEKDAYS, 1, names.shortWeekdays, 1);
  ReadSymbols(format.get(), UDAT_MONTHS, 0, names.months, 1);
  ReadSymbols(format.get(), UDAT_SHORT_MONTHS, 0, names.shortMonths, 1);
  ReadSymbols(format.get(), UDAT_AM_PMS, 0, names.amPm, 0);
  return names;
}

const NameSet& JapaneseNames() {
  static const NameSet names = LoadNames(kJapan);
  return names;
}

const NameSet& EnglishNames() {
  static const NameSet names = LoadNames(kEnglish);
  return names;
}

}  // namespace

int64_t DateTime::Days() const {
  return FloorDiv(seconds, kSecondsPerDay);
}
int32_t DateTime::SecondOfDay() const {
  return static_cast<int32_t>(FloorMod(seconds, kSecondsPerDay));
}

std::optional<DateTime> ReadDate(ustring_view text) {
  // Most dates are plain ASCII and need no width conversion.
  bool ascii = true;
  for (const char16_t c : text) {
    if (c > 0x7F) {
      ascii = false;
      break;
    }
  }
  if (ascii) return DateScanner(text).Read();
  const ustring half = ToHalfWidth(text);
  return DateScanner(half).Read();
}

std::optional<DateTime> MakeDate(int64_t year, int64_t month, int64_t day, int64_t hour,
                                 int64_t minute, int64_t second) {
  if (year >= 0 && year < 100) year = WindowYear(year, 2);
  const auto days = DayNumber(year, month, day, true);
  constexpr int64_t kLimit = 1'000'000'000;
  if (!days || std::abs(hour) > kLimit || std::abs(minute) > kLimit || std::abs(second) > kLimit) {
    return std::nullopt;
  }
  const int64_t total = *days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  if (!InRange(total)) return std::nullopt;
  return DateTime{total};
}

std::optional<DateTime> DateFromSerial(double serial) {
  if (!std::isfinite(serial) || serial < kFirstDay - 1.0 || serial > kLastDay + 1.0) {
    return std::nullopt;
  }
  const double whole = std::trunc(serial);
  const int64_t second = std::llround(std::fabs(serial - whole) * kSecondsPerDay);
  const int64_t total = static_cast<int64_t>(whole) * kSecondsPerDay + second;
  if (!InRange(total)) return std::nullopt;
  return DateTime{total};
}

DateFields SplitDate(DateTime moment) {
  DateFields fields;
  const int64_t days = moment.Days();
  const int32_t second = moment.SecondOfDay();
  fields.hour = second / 3600;
  fields.minute = second / 60 % 60;
  fields.second = second % 60;
  // Day 0 (1899-12-30) was a Saturday.
  fields.weekday = static_cast<int>(FloorMod(days + 6, 7)) + 1;
  if (UCalendar* calendar = SharedCalendar()) {
    UErrorCode status = U_ZERO_ERROR;
    WAGORA_ICU(ucal_setMillis)(calendar, ToUDate(days), &status);
    // A field that cannot be computed reads as 0.
    const auto field = [&](UCalendarDateFields which) {
      const int32_t value = WAGORA_ICU(ucal_get)(calendar, which, &status);
      return U_SUCCESS(status) ? value : 0;
    };
    fields.year = field(UCAL_EXTENDED_YEAR);
    fields.month = field(UCAL_MONTH) + 1;
    fields.day = field(UCAL_DATE);
    fields.dayOfYear = field(UCAL_DAY_OF_YEAR);
  }
  return fields;
}

DateTime Now() {
  const std::time_t now = std::time(nullptr);
  return FromUnixTime(now).value_or(DateTime{});
}

double SecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

std::optional<DateTime> FromUnixTime(std::time_t time) {
  tm local{};
  if (!localtime_r(&time, &local)) return std::nullopt;
  return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, std::min(local.tm_sec, 59));
}

std::optional<DateTime> AddToDate(ustring_view unit, double amount, DateTime moment) {
  if (!std::isfinite(amount) || std::fabs(amount) > 1e12) return std::nullopt;
  const int64_t count = static_cast<int64_t>(std::trunc(amount));
  const ustring code = ToLowerCase(unit);
  int64_t months = 0;
  int64_t step = 0;  // seconds per unit
  if (code == u"yyyy") {
    months = 12;
  } else if (code == u"q") {
    months = 3;
  } else if (code == u"m") {
    months = 1;
  } else if (code == u"y" || code == u"d" || code == u"w") {
    step = kSecondsPerDay;
  } else if (code == u"ww") {
    step = 7 * kSecondsPerDay;
  } else if (code == u"h") {
    step = 3600;
  } else if (code == u"n") {
    step = 60;
  } else if (code == u"s") {
    step = 1;
  } else {
    return std::nullopt;
  }
  int64_t total = 0;
  if (months != 0) {
    const auto days = AddMonths(moment.Days(), count * months);
    if (!days) return std::nullopt;
    total = *days * kSecondsPerDay + moment.SecondOfDay();
  } else {
    total = moment.seconds + count * step;
  }
  if (!InRange(total)) return std::nullopt;
  return DateTime{total};
}

std::optional<int64_t> DateDifference(ustring_view unit, DateTime first, DateTime second) {
  const ustring code = ToLowerCase(unit);
  const int64_t firstDay = first.Days();
  const int64_t secondDay = second.Days();
  if (code == u"yyyy" || code == u"q" || code == u"m") {
    const DateFields a = SplitDate(first);
    const DateFields b = SplitDate(second);
    if (code == u"yyyy") return int64_t{b.year} - a.year;
    if (code == u"q") return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    return (int64_t{b.year} * 12 + b.month) - (int64_t{a.year} * 12 + a.month);
  }
  if (code == u"y" || code == u"d") return secondDay - firstDay;
  if (code == u"w") return (secondDay - firstDay) / 7;
  if (code == u"ww") {
    // Sundays that start a week: day 1 (1899-12-31) was one.
    auto weekStart = [](int64_t day) { return day - FloorMod(day - 1, 7); };
    return (weekStart(secondDay) - weekStart(firstDay)) / 7;
  }
  if (code == u"h") return FloorDiv(second.seconds, 3600) - FloorDiv(first.seconds, 3600);
  if (code == u"n") return FloorDiv(second.seconds, 60) - FloorDiv(first.seconds, 60);
  if (code == u"s") return second.seconds - first.seconds;
  return std::nullopt;
}

int WeekOfYear(const DateFields& fields) {
  // The weekday of January 1 follows from the weekday and the day of the year.
  const int january1 = static_cast<int>(FloorMod(fields.weekday - 1 - (fields.dayOfYear - 1), 7));
  return (fields.dayOfYear - 1 + january1) / 7 + 1;
}

ustring ShortDateText(DateTime moment) {
  static const auto formatter = MakeStyleFormatter(UDAT_SHORT, UDAT_NONE);
  return FormatWith(formatter.get(), MomentToUDate(moment));
}

ustring LongDateText(DateTime moment) {
  static const auto formatter = MakeStyleFormatter(UDAT_LONG, UDAT_NONE);
  return FormatWith(formatter.get(), MomentToUDate(moment));
}

ustring TimeText(DateTime moment) {
  static const auto formatter = MakeStyleFormatter(UDAT_NONE, UDAT_MEDIUM);
  return FormatWith(formatter.get(), MomentToUDate(moment));
}

ustring DateText(DateTime moment) {
  if (moment.Days() == 0) return TimeText(moment);
  if (!moment.HasTime()) return ShortDateText(moment);
  ustring text = ShortDateText(moment);
  text += u' ';
  text += TimeText(moment);
  return text;
}

ustring WeekdayName(int weekday) {
  return weekday >= 1 && weekday <= 7 ? JapaneseNames().weekdays[weekday] : u"";
}

ustring ShortWeekdayName(int weekday) {
  return weekday >= 1 && weekday <= 7 ? JapaneseNames().shortWeekdays[weekday] : u"";
}

ustring EnglishWeekdayName(int weekday, bool abbreviated) {
  if (weekday < 1 || weekday > 7) return u"";
  const NameSet& names = EnglishNames();
  return abbreviated ? names.shortWeekdays[weekday] : names.weekdays[weekday];
}

ustring EnglishMonthName(int month, bool abbreviated) {
  if (month < 1 || month > 12) return u"";
  const NameSet& names = EnglishNames();
  return abbreviated ? names.shortMonths[month] : names.months[month];
}

ustring AmPmText(bool afternoon) {
  return JapaneseNames().amPm[afternoon ? 1 : 0];
}

JapaneseEra JapaneseEraOf(DateTime moment) {
  static const auto nameFormat = MakeFormatter(u"G", kJapaneseCalendar);
  static const auto initialFormat = MakeFormatter(u"GGGGG", kJapaneseCalendar);
  // The year within the era comes from a calendar of its own, copied once from the formatter.
  static const CalendarHandle calendar = []() -> CalendarHandle {
    if (!nameFormat) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    return CalendarHandle(
        WAGORA_ICU(ucal_clone)(WAGORA_ICU(udat_getCalendar)(nameFormat.get()), &status));
  }();
  // The Japanese calendar counts the days before 1582 on Julian rules, which ICU does not let a
  // caller change for it. It is given the day that bears the same year, month and day on those
  // rules, so that it finds the era of the date the script means.
  static const CalendarHandle julianBefore1582 = MakeGregorianCalendar(false);
  JapaneseEra era;
  if (!calendar || !julianBefore1582) return era;
  const DateFields fields = SplitDate(moment);
  UErrorCode status = U_ZERO_ERROR;
  WAGORA_ICU(ucal_clear)(julianBefore1582.get());
  const auto setDate = WAGORA_ICU(ucal_setDate);
  setDate(julianBefore1582.get(), fields.year, fields.month - 1, fields.day, &status);
  const UDate udate = WAGORA_ICU(ucal_getMillis)(julianBefore1582.get(), &status);
  if (U_FAILURE(status)) return era;
  era.name = FormatWith(nameFormat.get(), udate);
  era.initial = FormatWith(initialFormat.get(), udate);
  WAGORA_ICU(ucal_setMillis)(calendar.get(), udate, &status);
  const int32_t year = WAGORA_ICU(ucal_get)(calendar.get(), UCAL_YEAR, &status);
  if (U_SUCCESS(status)) era.year = year;
  return era;
}

}  // namespace wagora::platform
