// The key notation of 入力: a text of characters and braced key names, read into key strokes.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora::platform {

// Virtual-key numbers of the named keys (the numbering scripts have always used, also read by
// キー状態).
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyShift = 16;
inline constexpr int kKeyControl = 17;
inline constexpr int kKeyAlt = 18;

// One key press of a key text: a character to type or a named key, with the modifiers held.
struct KeyStroke {
  char32_t character = 0;  // the character to type; 0 for a named key
  int virtualKey = 0;      // the named key when `character` is 0
  bool shift = false;
  bool control = false;
  bool alt = false;

  bool operator==(const KeyStroke&) const = default;
};

// A key text can ask for a very long run of strokes ({a 99999999}); more than this is refused.
inline constexpr size_t kMaxKeyStrokes = 100000;

// Reads a key text. Characters stand for themselves; "+", "^" and "%" hold Shift, Ctrl and Alt
// for the next key or for a group in parentheses; "~" and line breaks are Enter, a tab is Tab;
// "{NAME}" is a named key (ENTER, TAB, F1...) or, for a single character, that character taken
// literally ({+}, {{}, {}}); "{NAME n}" repeats it n times. Nothing when the text is malformed
// (an unknown name, an unbalanced brace or parenthesis, too many strokes); `problem` then says
// what is wrong.
std::optional<std::vector<KeyStroke>> ParseKeyNotation(ustring_view text, ustring& problem);

}  // namespace wagora::platform
