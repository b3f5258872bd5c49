// Date and time formats: "yyyy/mm/dd", "hh:nn:ss", weekday and month names, Japanese eras.
#include <array>
#include <vector>

#include "functions/format_kinds.h"
#include "functions/locale_format.h"

namespace wagora {

using platform::AmPmText;
using platform::DateFields;
using platform::DateText;
using platform::DateTime;
using platform::EnglishMonthName;
using platform::EnglishWeekdayName;
using platform::JapaneseEra;
using platform::JapaneseEraOf;
using platform::LongDateText;
using platform::ShortDateText;
using platform::ShortWeekdayName;
using platform::SplitDate;
using platform::TimeText;
using platform::WeekdayName;
using platform::WeekOfYear;

namespace {

// The pieces a date format is cut into. Every token but kLiteral stands for one field or text of
// the moment in RenderDate; kMonth and kMonth2 may later be turned into kMinute and kMinute2 by
// ResolveMinutes.
enum class Token {
  kLiteral,
  kDay,
  kDay2,
  kWeekdayShort,
  kWeekdayLong,
  kShortDate,
  kLongDate,
  kWeekday,
  kWeekOfYear,
  kMonth,
  kMonth2,
  kMonthShort,
  kMonthLong,
  kMinute,
  kMinute2,
  kQuarter,
  kDayOfYear,
  kYear2,
  kYear4,
  kHour,
  kHour2,
  kSecond,
  kSecond2,
  kTime,
  kDateTime,
  kAmPm,  // text holds the two spellings "AM/PM", "am/pm", "A/P" or "a/p"
  kLocaleAmPm,
  kJapaneseWeekdayShort,
  kJapaneseWeekdayLong,
  kEraInitial,
  kEraFirstCharacter,
  kEraName,
  kEraYear,
  kEraYear2,
};

// One piece of a cut format; text stays empty for every token but kLiteral and kAmPm.
struct Item {
  Token token;
  ustring text;  // literal text, or the AM/PM spellings
};

// Lowers ASCII letters only, so format letters match in either case, while full-width letters and
// all other characters are left as they are.
char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Only the format side is lowered, so word must be written in lower case; i must not be past the
// end of format.
bool MatchesAt(ustring_view format, size_t i, ustring_view word) {
  if (format.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (Lower(format[i + k]) != word[k]) return false;
  }
  return true;
}

// The length of the run of one letter (either case) starting at i.
size_t RunLength(ustring_view format, size_t i) {
  // i must be inside format. For "DdMy" at 0 the run is 2, since case is ignored.
  const char16_t letter = Lower(format[i]);
  size_t end = i;
  while (end < format.size() && Lower(format[end]) == letter) ++end;
  return end - i;
}

// Cuts a format into tokens; a long run of one letter is read greedily from its longest token.
std::vector<Item> Tokenize(ustring_view format) {
  std::vector<Item> items;
  auto literal = [&](ustring_view text) {
    if (!items.empty() && items.back().token == Token::kLiteral) {
      items.back().text += text;
    } else {
      items.push_back({Token::kLiteral, ustring(text)});
    }
  };
  size_t i = 0;
  while (i < format.size()) {
    const char16_t c = format[i];
    const char16_t letter = Lower(c);
    const size_t run = RunLength(format, i);
    auto take = [&](Token token, size_t length) {
      items.push_back({token, {}});
      i += length;
    };
    switch (letter) {
      // A quoted part is copied without its quotes; with no closing quote the rest of the format
      // is literal, and i then passes the end, which ends the loop.
      case u'"': {
        const size_t end = format.find(u'"', i + 1);
        const size_t stop = end == ustring_view::npos ? format.size() : end;
        literal(format.substr(i + 1, stop - i - 1));
        i = stop + 1;
        continue;
      }
      case u'\\':
        // A backslash makes the next character literal; a backslash at the very end is dropped.
        if (i + 1 < format.size()) literal(format.substr(i + 1, 1));
        i += 2;
        continue;
      case u'd': {
        static constexpr Token kDays[] = {Token::kDay,          Token::kDay2,
                                          Token::kWeekdayShort, Token::kWeekdayLong,
                                          Token::kShortDate,    Token::kLongDate};
        // Runs longer than the table are cut: "ddddddd" gives kLongDate for six letters and kDay
        // for the seventh. run is at least 1, so the index is never below zero.
        const size_t length = std::min<size_t>(run, 6);
        take(kDays[length - 1], length);
        continue;
      }
      case u'w':
        take(run >= 2 ? Token::kWeekOfYear : Token::kWeekday, run >= 2 ? 2 : 1);
        continue;
      case u'm': {
        static constexpr Token kMonths[] = {Token::kMonth, Token::kMonth2, Token::kMonthShort,
                                            Token::kMonthLong};
        const size_t length = std::min<size_t>(run, 4);
        take(kMonths[length - 1], length);
        continue;
      }
      case u'q':
        take(Token::kQuarter, 1);
        continue;
      case u'y':
        // "yyy" reads as kYear2 and then kDayOfYear; "yyyyy" as kYear4 and then kDayOfYear.
        if (run >= 4) {
          take(Token::kYear4, 4);
        } else if (run >= 2) {
          take(Token::kYear2, 2);
        } else {
          take(Token::kDayOfYear, 1);
        }
        continue;
      case u'h':
        take(run >= 2 ? Token::kHour2 : Token::kHour, run >= 2 ? 2 : 1);
        continue;
      case u'n':
        take(run >= 2 ? Token::kMinute2 : Token::kMinute, run >= 2 ? 2 : 1);
        continue;
      case u's':
        take(run >= 2 ? Token::kSecond2 : Token::kSecond, run >= 2 ? 2 : 1);
        continue;
      case u't':
        // Only five or more t's form a token; shorter runs fall through and become literal one
        // letter at a time.
        if (run >= 5) {
          take(Token::kTime, 5);
          continue;
        }
        break;
      case u'c':
        take(Token::kDateTime, 1);
        continue;
      case u'g':
        take(run >= 3   ? Token::kEraName
             : run == 2 ? Token::kEraFirstCharacter
                        : Token::kEraInitial,
             std::min<size_t>(run, 3));
        continue;
      case u'e':
        // "E+" and "E-" belong to number formats.
        if (i + 1 < format.size() && (format[i + 1] == u'+' || format[i + 1] == u'-')) break;
        // "eee" gives kEraYear2 and then kEraYear.
        take(run >= 2 ? Token::kEraYear2 : Token::kEraYear, std::min<size_t>(run, 2));
        continue;
      case u'a':
        // "am/pm" and "a/p" keep their written text so the output follows their case, "ampm" is
        // the locale's marker, and only three or four a's give Japanese weekday names; one or two
        // a's are literal.
        if (MatchesAt(format, i, u"am/pm")) {
          items.push_back({Token::kAmPm, ustring(format.substr(i, 5))});
          i += 5;
          continue;
        }
        if (MatchesAt(format, i, u"a/p")) {
          items.push_back({Token::kAmPm, ustring(format.substr(i, 3))});
          i += 3;
          continue;
        }
        if (MatchesAt(format, i, u"ampm")) {
          take(Token::kLocaleAmPm, 4);
          continue;
        }
        if (run >= 3) {
          take(run >= 4 ? Token::kJapaneseWeekdayLong : Token::kJapaneseWeekdayShort,
               std::min<size_t>(run, 4));
          continue;
        }
        break;
      default:
        break;
    }
    // Every character not taken above, breaks of the switch included, joins the preceding literal
    // through the lambda, so adjacent literal characters form one item.
    literal(format.substr(i, 1));
    ++i;
  }
  return items;
}

bool IsHour(Token token) {
  return token == Token::kHour || token == Token::kHour2;
}
bool IsSecond(Token token) {
  return token == Token::kSecond || token == Token::kSecond2;
}
bool IsMonthNumber(Token token) {
  return token == Token::kMonth || token == Token::kMonth2;
}

// "m" and "mm" mean minutes right after an hour or right before a second (literals between
// them do not count), as in "h:mm" and "mm:ss".
void ResolveMinutes(std::vector<Item>& items) {
  // previous holds the last non-literal token after its own resolving. In "hh:mm:ss", at mm
  // previous is kHour2, so it becomes kMinute2; "mm/dd" stays a month, because dd is no second.
  Token previous = Token::kLiteral;
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    if (item.token == Token::kLiteral) continue;
    if (IsMonthNumber(item.token)) {
      Token next = Token::kLiteral;
      // Finds the first non-literal token after i; next stays kLiteral when none follows.
      for (size_t k = i + 1; k < items.size() && next == Token::kLiteral; ++k)
        next = items[k].token;
      if (IsHour(previous) || IsSecond(next)) {
        item.token = item.token == Token::kMonth ? Token::kMinute : Token::kMinute2;
      }
    }
    previous = item.token;
  }
}

// Pads with zeros on the left up to width and never cuts: Digits(7, 2) is "07", Digits(2024, 2)
// stays "2024".
ustring Digits(int value, int width) {
  ustring text = IntToText(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), u'0');
  return text;
}

ustring RenderDate(DateTime moment, std::vector<Item>& items) {
  // Minutes are resolved before rendering, since the tokenizer only knows months for m.
  ResolveMinutes(items);
  bool twelveHours = false;
  // One AM/PM token anywhere puts every hour of the format on the twelve-hour clock.
  for (const Item& item : items) {
    if (item.token == Token::kAmPm || item.token == Token::kLocaleAmPm) twelveHours = true;
  }
  const DateFields f = SplitDate(moment);
  const bool afternoon = f.hour >= 12;
  // Hour 0 gives 12, 13 gives 1, 12 stays 12.
  const int hour = twelveHours ? (f.hour % 12 == 0 ? 12 : f.hour % 12) : f.hour;
  std::optional<JapaneseEra> era;
  // The era is looked up once, and only when an era token appears.
  auto eraOf = [&]() -> const JapaneseEra& {
    if (!era) era = JapaneseEraOf(moment);
    return *era;
  };
  ustring out;
  for (const Item& item : items) {
    switch (item.token) {
      case Token::kLiteral:
        out += item.text;
        break;
      case Token::kDay:
        out += Digits(f.day, 1);
        break;
      case Token::kDay2:
        out += Digits(f.day, 2);
        break;
      case Token::kWeekdayShort:
        out += EnglishWeekdayName(f.weekday, true);
        break;
      case Token::kWeekdayLong:
        out += EnglishWeekdayName(f.weekday, false);
        break;
      case Token::kShortDate:
        out += ShortDateText(moment);
        break;
      case Token::kLongDate:
        out += LongDateText(moment);
        break;
      case Token::kWeekday:
        out += Digits(f.weekday, 1);
        break;
      case Token::kWeekOfYear:
        out += Digits(WeekOfYear(f), 1);
        break;
      case Token::kMonth:
        out += Digits(f.month, 1);
        break;
      case Token::kMonth2:
        out += Digits(f.month, 2);
        break;
      case Token::kMonthShort:
        out += EnglishMonthName(f.month, true);
        break;
      case Token::kMonthLong:
        out += EnglishMonthName(f.month, false);
        break;
      case Token::kMinute:
        out += Digits(f.minute, 1);
        break;
      case Token::kMinute2:
        out += Digits(f.minute, 2);
        break;
      case Token::kQuarter:
        // Month 5 gives (5 - 1) / 3 + 1 = 2.
        out += Digits((f.month - 1) / 3 + 1, 1);
        break;
      case Token::kDayOfYear:
        out += Digits(f.dayOfYear, 1);
        break;
      case Token::kYear2:
        // Year 2005 gives "05".
        out += Digits(f.year % 100, 2);
        break;
      case Token::kYear4:
        out += Digits(f.year, 4);
        break;
      case Token::kHour:
        out += Digits(hour, 1);
        break;
      case Token::kHour2:
        out += Digits(hour, 2);
        break;
      case Token::kSecond:
        out += Digits(f.second, 1);
        break;
      case Token::kSecond2:
        out += Digits(f.second, 2);
        break;
      case Token::kTime:
        out += TimeText(moment);
        break;
      case Token::kDateTime:
        out += DateText(moment);
        break;
      case Token::kAmPm: {
        // "AM/PM" shows AM or PM in the case written; "A/P" a single letter.
        const size_t slash = item.text.find(u'/');
        // text holds one slash, as only the "am/pm" and "a/p" spellings reach kAmPm; at 15:00
        // "am/pm" gives "pm" and "A/P" gives "P".
        out += afternoon ? item.text.substr(slash + 1) : item.text.substr(0, slash);
        break;
      }
      case Token::kLocaleAmPm:
        out += AmPmText(afternoon);
        break;
      case Token::kJapaneseWeekdayShort:
        out += ShortWeekdayName(f.weekday);
        break;
      case Token::kJapaneseWeekdayLong:
        out += WeekdayName(f.weekday);
        break;
      case Token::kEraInitial:
        out += eraOf().initial;
        break;
      case Token::kEraFirstCharacter:
        // Takes the first UTF-16 unit of the era name.
        out += eraOf().name.substr(0, 1);
        break;
      case Token::kEraName:
        out += eraOf().name;
        break;
      case Token::kEraYear:
        out += Digits(eraOf().year, 1);
        break;
      case Token::kEraYear2:
        out += Digits(eraOf().year, 2);
        break;
    }
  }
  return out;
}

// The date formats known by name.
std::optional<ustring> NamedDateFormat(DateTime moment, ustring_view format) {
  // Names are compared after FoldCase, so "Long Date" matches. "medium time" formats through
  // FormatDate again with "AMPMh:nn", which is no name and is cut into kLocaleAmPm, kHour, ":" and
  // kMinute, so the call goes no deeper; "short time" stays on the 24-hour clock.
  const ustring name = FoldCase(format);
  if (name == u"general date") return DateText(moment);
  if (name == u"long date") return LongDateText(moment);
  if (name == u"medium date" || name == u"short date") return ShortDateText(moment);
  if (name == u"long time") return TimeText(moment);
  if (name == u"medium time") return FormatDate(moment, u"AMPMh:nn");
  if (name == u"short time") return FormatDate(moment, u"hh:nn");
  return std::nullopt;
}

}  // namespace

bool IsNamedDateFormat(ustring_view format) {
  // The same seven names that NamedDateFormat answers; a name added to one must be added to the
  // other.
  static constexpr std::u16string_view kNames[] = {u"general date", u"long date", u"medium date",
                                                   u"short date",   u"long time", u"medium time",
                                                   u"short time"};
  const ustring name = FoldCase(format);
  for (const auto known : kNames) {
    if (name == known) return true;
  }
  return false;
}

bool HasDateTokens(ustring_view format) {
  // Any letter with a token counts: "Yes" holds y, read as the day of the year, so it is taken as
  // a date format. Quoted text and escaped characters are literals and do not count.
  for (const Item& item : Tokenize(format)) {
    if (item.token != Token::kLiteral) return true;
  }
  return false;
}

ustring FormatDate(DateTime moment, ustring_view format) {
  // An empty format gives the general date text; names are tried before tokens, so "short time" is
  // never read letter by letter.
  if (format.empty()) return DateText(moment);
  if (auto named = NamedDateFormat(moment, format)) return *named;
  std::vector<Item> items = Tokenize(format);
  return RenderDate(moment, items);
}

}  // namespace wagora
