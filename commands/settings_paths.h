// Key paths of the settings stores: "レジストリのROOT\key\name", "設定ファイルのsectionのkey" and
// "appkeyのname", as the command 設定, the function 設定 and 削除 read them.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora {

enum class SettingsStore { kRegistry, kSettingsFile, kApplication };

// A key path cut at its "の"s: the store named by the first piece and every piece evaluated (for
// the application store the first piece is the application key).
struct SettingsPath {
  SettingsStore store = SettingsStore::kApplication;
  std::vector<ustring> pieces;

  // The pieces after the first joined again: a registry path may hold a "の" of its own.
  ustring Rest() const;
};

// Reads a key path in any of its written forms alike: pieces written one by one
// (レジストリの「ROOT\key\name」), the whole path in one literal (「レジストリのROOT\key\name」),
// and that literal holding the path's own literal (「レジストリの「ROOT\key\name」」). The raw text
// is cut at every "の" outside 「」 and （）; a text that is one piece as written is evaluated
// first and then cut. The command 設定 and the function 設定 both read their paths through here.
SettingsPath ReadSettingsPath(ustring_view raw);

// Cuts a text at every "の" outside 「」 and （）.
std::vector<ustring> CutAtNo(ustring_view text);

// The registry root of a path: the text before its first "\", upper-cased. Nothing, after
// message 32 with the root text, when it names no root.
std::optional<ustring> RegistryRootOf(ustring_view path);

// A registry value's place: the key (root included) and the value name.
struct RegistryValuePlace {
  ustring key;
  ustring name;
};

// A registry value as a text: up to its first zero character (every value this registry holds
// is a text). Nothing when the key or the value is missing.
std::optional<ustring> ReadRegistryText(ustring_view key, ustring_view name);

// ROOT\key\name: the key is what stands before the last "\", the name what follows. Nothing when
// the root is unknown (message 32 shown).
std::optional<RegistryValuePlace> RegistryValuePlaceOf(ustring_view path);

}  // namespace wagora
