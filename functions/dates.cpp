// Date and time functions: the current date and time, the parts of a date, date arithmetic,
// date and time texts, the timers; and 書式, whose formats serve dates above all.
#include <charconv>
#include <cmath>

#include "engine/api.h"
#include "functions/families.h"
#include "functions/format.h"
#include "functions/locale_format.h"
#include "platform/date_time.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

using platform::DateTime;

// The date an optional argument names: the current moment when no argument is written.
std::optional<DateTime> DateArgument(CallArguments& args) {
  if (TrimAllBlanks(args.Written()).empty()) return platform::Now();
  return platform::ReadDate(args.Evaluate());
}

void NowFunction(ustring& result, CallArguments& args) {
  if (TrimAllBlanks(args.Written()).empty()) {
    result = platform::DateText(platform::Now());
    return;
  }
  // Each field is a 16-bit slot: missing or not a number reads as 0, a number beyond 16 bits is
  // the overflow warning.
  args.EvaluateFirst(6);
  int16_t fields[6];
  for (size_t i = 0; i < 6; ++i) fields[i] = args.Short(i);
  // The time carries into the date (25 o'clock is 1 o'clock of the next day), and both parts are
  // always written, midnight included.
  const auto moment =
      platform::MakeDate(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  if (!moment) return;
  result = platform::ShortDateText(*moment);
  result += u' ';
  result += platform::TimeText(*moment);
}

void TodayFunction(ustring& result, CallArguments&) {
  result = FormatDate(platform::Now(), u"mm-dd-yyyy");
}

void ClockFunction(ustring& result, CallArguments&) {
  result = FormatDate(platform::Now(), u"hh:nn:ss");
}

// Seconds since midnight in single precision, written with the digits that precision holds.
void TimerFunction(ustring& result, CallArguments&) {
  const float seconds = static_cast<float>(platform::SecondsSinceMidnight());
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof(buffer), seconds, std::chars_format::fixed);
  result.assign(buffer, written.ptr);
}

template <typename Part>
void DatePartFunction(ustring& result, CallArguments& args, Part part) {
  if (const auto moment = DateArgument(args)) {
    result = IntToText(part(platform::SplitDate(*moment)));
  }
}

void YearFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.year; });
}
void MonthFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.month; });
}
void DayFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.day; });
}
void HourFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.hour; });
}
void MinuteFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.minute; });
}
void SecondFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.second; });
}
void WeekdayFunction(ustring& result, CallArguments& args) {
  DatePartFunction(result, args, [](const platform::DateFields& f) { return f.weekday; });
}

void WeekdayNameFunction(ustring& result, CallArguments& args) {
  if (const auto moment = DateArgument(args)) {
    result = platform::WeekdayName(platform::SplitDate(*moment).weekday);
  }
}

// The unit words of date arithmetic; any other word is taken as a unit code itself.
ustring UnitCode(const ustring& word) {
  static constexpr std::pair<std::u16string_view, std::u16string_view> kUnits[] = {
      {u"年", u"yyyy"}, {u"月", u"m"}, {u"日", u"d"},  {u"時", u"h"},
      {u"分", u"n"},    {u"秒", u"s"}, {u"週", u"ww"},
  };
  const ustring trimmed = TrimAllBlanks(word);
  for (const auto& [unitWord, code] : kUnits) {
    if (trimmed == unitWord) return ustring(code);
  }
  return trimmed;
}

void DateAddFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring word = args.Text(0);
  // Weeks are no unit of 日付計算: "週" reaches the arithmetic as an unknown code.
  const ustring unit = word == u"週" ? word : platform::ToLowerCase(UnitCode(word));
  const ustring amountText = args.Text(1);
  const auto amount =
      TrimAllBlanks(amountText).empty() ? std::optional<double>(0) : ParseNumber(amountText);
  const auto moment = platform::ReadDate(args.Text(2));
  if (!amount || !moment) return;
  if (const auto shifted = platform::AddToDate(unit, *amount, *moment)) {
    result = platform::DateText(*shifted);
  }
}

void DateDiffFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring unit = UnitCode(args.Text(0));
  const auto first = platform::ReadDate(args.Text(1));
  const auto second = platform::ReadDate(args.Text(2));
  if (!first || !second) return;
  if (const auto difference = platform::DateDifference(unit, *first, *second)) {
    result = IntToText(*difference);
  }
}

// The date reading makes full-width digits and separators half-width itself.
void DateValueFunction(ustring& result, CallArguments& args) {
  if (const auto moment = platform::ReadDate(args.Evaluate())) {
    result = platform::DateText(moment->DatePart());
  }
}

void TimeValueFunction(ustring& result, CallArguments& args) {
  if (const auto moment = platform::ReadDate(args.Evaluate())) {
    result = platform::DateText(moment->TimePart());
  }
}

void UptimeFunction(ustring& result, CallArguments&) {
  result = NumberToText(platform::TickCount() / 1000.0);
}

const FunctionRow kRows[] = {
    {u"書式", FormatFunction},
    {u"今", NowFunction},
    {u"日付", TodayFunction},
    {u"時間", ClockFunction},
    {u"タイマー", TimerFunction},
    {u"年", YearFunction},
    {u"月", MonthFunction},
    {u"日", DayFunction},
    {u"時", HourFunction},
    {u"分", MinuteFunction},
    {u"秒", SecondFunction},
    {u"曜日", WeekdayFunction},
    {u"曜日名", WeekdayNameFunction},
    {u"日付計算", DateAddFunction},
    {u"日付差", DateDiffFunction},
    {u"日付形式", DateValueFunction},
    {u"時間形式", TimeValueFunction},
    {u"起動時間", UptimeFunction},
};

}  // namespace

const std::span<const FunctionRow> kDateFunctionTable(kRows);

}  // namespace wagora
