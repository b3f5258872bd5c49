// Key names: the digits and letters stand for themselves, the sign keys for the signs their codes
// map to, a few keys have words, and any other key is its number. The modifier prefixes are added
// Shift first, so that Control stands first in the name.
#include "gui/key_names.h"

#include <array>

#include "engine/api.h"
#include "platform/key_stroke.h"

namespace wagora::gui {

namespace {

struct NamedKey {
  int code;
  std::u16string_view name;
};

constexpr std::array kNamedKeys = {
    NamedKey{platform::kKeyEnter, u"エンター"},
    NamedKey{platform::kKeyBackspace, u"BackSpace"},
    NamedKey{platform::kKeyTab, u"Tab"},
    NamedKey{226, u"_"},
};

// The modifiers in the order their prefixes are added; a modifier key itself takes no prefix of
// its own.
struct Modifier {
  bool KeyChord::*held;
  int code;
  std::u16string_view prefix;
};

constexpr std::array kModifiers = {
    Modifier{&KeyChord::shift, platform::kKeyShift, u"シフト＋"},
    Modifier{&KeyChord::alt, platform::kKeyAlt, u"オルト＋"},
    Modifier{&KeyChord::control, platform::kKeyControl, u"コントロール＋"},
};

// The name of a key that has one other than its number; empty for the others.
ustring CharacterName(int code) {
  if (code >= 47 && code <= 90) return ustring(1, static_cast<char16_t>(code));
  if (code >= 186 && code <= 191) return ustring(1, static_cast<char16_t>(code - 144));
  if (code >= 192 && code <= 223) return ustring(1, static_cast<char16_t>(code - 128));
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) return ustring(key.name);
  }
  return {};
}

ustring BaseName(int code) {
  ustring name = CharacterName(code);
  return name.empty() ? NumberToText(code) : name;
}

}  // namespace

ustring KeyName(const KeyChord& chord) {
  ustring name = BaseName(chord.code);
  for (const Modifier& modifier : kModifiers) {
    if (chord.*modifier.held && chord.code != modifier.code) name.insert(0, modifier.prefix);
  }
  return name;
}

std::optional<KeyChord> ParseKeyName(ustring_view name) {
  KeyChord chord;
  for (bool more = true; more;) {
    more = false;
    for (const Modifier& modifier : kModifiers) {
      if (name.starts_with(modifier.prefix) && name.size() > modifier.prefix.size()) {
        chord.*modifier.held = true;
        name.remove_prefix(modifier.prefix.size());
        more = true;
      }
    }
  }
  if (name.empty()) return std::nullopt;
  // A name that several codes share (the slash, the underscore) stands for the first of them;
  // a digit is the digit's key, not the key whose number it is.
  for (int code = 0; code <= 255; ++code) {
    if (CharacterName(code) == name) {
      chord.code = code;
      return chord;
    }
  }
  // Any other number names the key of that code, as the names of unnamed keys are written.
  if (const auto number = ParseNumber(name);
      number && *number >= 0 && *number <= 65535 && *number == static_cast<int>(*number)) {
    chord.code = static_cast<int>(*number);
    return chord;
  }
  return std::nullopt;
}

char32_t TypedCharacter(const KeyChord& chord) {
  const int code = chord.code;
  if (code >= 'A' && code <= 'Z') return static_cast<char32_t>(chord.shift ? code : code + 32);
  if (code == 32) return U' ';
  const ustring base = BaseName(code);
  if (base.size() == 1 && base[0] > u' ' && base[0] < 0x7F && code != 226) return base[0];
  return 0;
}

}  // namespace wagora::gui
