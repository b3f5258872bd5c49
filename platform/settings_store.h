// The per-user settings store: an emulated registry kept in one SQLite database per user.
#pragma once

#include <optional>

#include "base/text.h"

namespace wagora::platform {

// Registry path of the application settings store ("Wagoto", sections, keys).
inline constexpr ustring_view kAppSettingsRoot = u"HKEY_CURRENT_USER\\Software\\Wagoto\\";

// Reads a string value of a registry key; nothing when the database, the key or the value is
// missing.
std::optional<ustring> ReadRegistryValue(ustring_view keyPath, ustring_view valueName);

// Reads a value of the application settings store: section under the "Wagoto" key.
std::optional<ustring> ReadAppSetting(ustring_view section, ustring_view key);

// Writes a string value, creating the database when needed. False on failure.
bool WriteRegistryValue(ustring_view keyPath, ustring_view valueName, ustring_view value);

// Deletes a key with its values. Without `withSubkeys` a key that still has subkeys is refused;
// with it, every key below goes too. False when the key does not exist or the database cannot
// be written.
bool DeleteRegistryKey(ustring_view keyPath, bool withSubkeys);

// The database file used for the current user.
std::string SettingsDatabasePath();

}  // namespace wagora::platform
