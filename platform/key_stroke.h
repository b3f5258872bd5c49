// Key strokes as the window system sends them, and the virtual-key numbers of the named keys.
#pragma once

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

}  // namespace wagora::platform
