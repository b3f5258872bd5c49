// Text and locale services of the machine: width and kana forms, letter case, patterns.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora::platform {

// Letters, digits, symbols and katakana in their full-width or half-width forms.
ustring ToFullWidth(ustring_view text);
ustring ToHalfWidth(ustring_view text);

// The width conversions of the text functions. The code page shows 0x5C as the yen sign, so the
// backslash and "￥" are one pair here: the full-width form of "\" is "￥" and the half-width form
// of "￥" is "\". Characters whose other form lies outside code page 932 keep their form.
ustring ToFullWidthJapanese(ustring_view text);
ustring ToHalfWidthJapanese(ustring_view text);

// Full-width katakana made hiragana and the reverse. ヴ, ヵ and ヶ stay katakana, because their
// hiragana forms do not exist in code page 932; half-width katakana is left alone.
ustring ToHiragana(ustring_view text);
ustring ToKatakana(ustring_view text);

// Upper and lower case of letters (Latin, full-width, Greek, Cyrillic...), one character for one.
ustring ToUpperCase(ustring_view text);
ustring ToLowerCase(ustring_view text);

// Patterns are regular expressions in the Perl-compatible syntax, matched over UTF-16 units;
// "." and "$" treat CR, LF and CR LF as line ends, and "$" without the multi-line switch matches
// only at the very end of the subject.

// Whether a pattern matches somewhere in a subject; nothing when the pattern is invalid.
std::optional<bool> PatternMatches(ustring_view pattern, ustring_view subject, bool ignoreCase);

// Why a pattern operation failed: the engine's error number and its description. Compile errors
// (an invalid pattern) have positive numbers, failures while matching negative ones.
struct PatternFailure {
  int number = 0;
  ustring description;
};

// Every match from left to right, as texts. After an empty match the search goes on one
// character further, so a pattern that can match the empty text still ends.
std::optional<PatternFailure> FindAllMatches(ustring_view pattern, ustring_view subject,
                                             bool ignoreCase, std::vector<ustring>& matches);

// The groups of the first match, in order (a group that took no part is empty). `found` tells
// whether anything matched.
std::optional<PatternFailure> FirstMatchGroups(ustring_view pattern, ustring_view subject,
                                               bool ignoreCase, bool& found,
                                               std::vector<ustring>& groups);

// The subject with its first match replaced. The replacement may name "$1" to "$99" (groups),
// "$&" (the match), "$`" and "$'" (the text before and after it) and "$$" (a dollar sign); any
// other "$" stays as written. No match leaves the subject as it is.
std::optional<PatternFailure> ReplaceFirstMatch(ustring_view pattern, ustring_view subject,
                                                ustring_view replacement, bool ignoreCase,
                                                ustring& result);

}  // namespace wagora::platform
