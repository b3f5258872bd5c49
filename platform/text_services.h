// Text and locale services of the machine: width and kana forms, letter case, patterns.
#pragma once

#include <optional>

#include "values/text.h"

namespace wagora::platform {

// Letters, digits, symbols and katakana in their full-width or half-width forms.
ustring ToFullWidth(ustring_view text);
ustring ToHalfWidth(ustring_view text);
// Upper and lower case of Latin letters (full-width ones included).
ustring ToUpperCase(ustring_view text);
ustring ToLowerCase(ustring_view text);

// Whether a pattern (a regular expression) matches somewhere in a subject; nothing when the
// pattern is invalid.
std::optional<bool> PatternMatches(ustring_view pattern, ustring_view subject, bool ignoreCase);

}  // namespace wagora::platform
