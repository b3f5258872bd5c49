// The names of keys as scripts see them in key procedures (テキスト1でキーボードAを押す) and in
// 押したキー, made from the key's virtual-key number and the modifiers held.
#pragma once

#include <optional>

#include "base/text.h"

namespace wagora::gui {

struct KeyChord {
  int code = 0;  // the virtual-key number (platform/key_stroke.h)
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool operator==(const KeyChord&) const = default;
};

// The name of a key with its modifiers: コントロール＋オルト＋シフト＋A.
ustring KeyName(const KeyChord& chord);

// The chord a name written as KeyName writes it stands for; none when the name is no key's.
// The modifier prefixes may stand in any order.
std::optional<KeyChord> ParseKeyName(ustring_view name);

// The character a key types, for replaying a key: letters by the Shift key, the other named
// characters as named, 0 for keys that type nothing.
char32_t TypedCharacter(const KeyChord& chord);

}  // namespace wagora::gui
