// The format texts of the Japanese locale: numbers ("#,##0.00"), dates ("yyyy/mm/dd hh:nn") and
// texts ("@@"). The locale's own percent and currency texts come from platform/locale_numbers.h.
#pragma once

#include "base/text.h"
#include "platform/date_time.h"

namespace wagora {

// What a format text formats. Named formats ("Fixed", "Long Date"...) count by their name; a
// format with "@", "&", "<", ">" or "!" is a text format; one with date or time letters (y m d h
// n s w q c t, AM/PM, aaa, g, e) a date format; anything else a number format.
enum class FormatKind { kNumber, kDate, kText };
FormatKind KindOfFormat(ustring_view format);

// Number formats: sections "positive;negative;zero", placeholders "0" and "#", "." and ","
// (grouping between placeholders, division by 1000 after the last one), "%", "E+00"; "\x" and
// "..." are literal, as are all other characters. Halves round away from zero on the number's
// 15 significant digits.
ustring FormatNumber(double value, ustring_view format);

// Date formats: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes after h or before s), q,
// y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p AMPM, aaa aaaa (月, 月曜日),
// g gg ggg (H, 平, 平成), e ee (the era's year); letters in either case.
ustring FormatDate(platform::DateTime moment, ustring_view format);

// Text formats: "@" a character or a blank, "&" a character or nothing, filled from the right
// unless "!" asks for the left; "<" and ">" lower and upper case. A second section serves the
// empty text.
ustring FormatText(ustring_view text, ustring_view format);

}  // namespace wagora
