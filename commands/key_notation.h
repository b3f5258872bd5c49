// The key notation of 入力: a text of characters and braced key names, read into key strokes.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"
#include "platform/key_stroke.h"

namespace wagora {

// A key text can ask for a very long run of strokes ({a 99999999}); more than this is refused.
inline constexpr size_t kMaxKeyStrokes = 100000;

// Reads a key text. Characters stand for themselves; "+", "^" and "%" hold Shift, Ctrl and Alt
// for the next key or for a group in parentheses; "~" and line breaks are Enter, a tab is Tab;
// "{NAME}" is a named key (ENTER, TAB, F1...) or, for a single character, that character taken
// literally ({+}, {{}, {}}); "{NAME n}" repeats it n times. Nothing when the text is malformed
// (an unknown name, an unbalanced brace or parenthesis, too many strokes); `problem` then says
// what is wrong.
std::optional<std::vector<platform::KeyStroke>> ParseKeyNotation(ustring_view text,
                                                                 ustring& problem);

}  // namespace wagora
