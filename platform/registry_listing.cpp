// Listing keys and values of the emulated registry kept by the settings store's database.
#include "platform/registry_listing.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/file_system.h"
#include "platform/lazy_library.h"
#include "platform/settings_store.h"

namespace wagora::platform {

namespace {

struct ReadOnlyDatabase {
  sqlite3* handle = nullptr;
  // Without SQLite no key can be read, as when the database does not exist.
  ReadOnlyDatabase() {
    const std::string path = SettingsDatabasePath();
    if (!StatusOf(path).isFile || !kSqliteLibrary.Loaded()) return;
    const auto open = WAGORA_LAZY(kSqliteLibrary, sqlite3_open_v2);
    if (open(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      WAGORA_LAZY(kSqliteLibrary, sqlite3_close)(handle);
      handle = nullptr;
    }
    if (handle) WAGORA_LAZY(kSqliteLibrary, sqlite3_busy_timeout)(handle, 5000);
  }
  ~ReadOnlyDatabase() {
    if (handle) WAGORA_LAZY(kSqliteLibrary, sqlite3_close)(handle);
  }
};

// Runs a query with one text parameter and hands each row's first column to `take`.
template <typename Take>
bool Query(ReadOnlyDatabase& db, const char* sql, const std::string& parameter, Take take) {
  if (!db.handle) return false;
  sqlite3_stmt* statement = nullptr;
  const auto prepare = WAGORA_LAZY(kSqliteLibrary, sqlite3_prepare_v2);
  if (prepare(db.handle, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  const auto bind = WAGORA_LAZY(kSqliteLibrary, sqlite3_bind_text);
  bind(statement, 1, parameter.data(), static_cast<int>(parameter.size()), SQLITE_TRANSIENT);
  while (WAGORA_LAZY(kSqliteLibrary, sqlite3_step)(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(
        WAGORA_LAZY(kSqliteLibrary, sqlite3_column_text)(statement, 0));
    take(FromUtf8(text ? text : ""));
  }
  WAGORA_LAZY(kSqliteLibrary, sqlite3_finalize)(statement);
  return true;
}

// A key path without a trailing "\" (so that "HKEY_CURRENT_USER\" is the root itself).
ustring Normalised(ustring_view keyPath) {
  ustring key(keyPath);
  while (!key.empty() && key.back() == u'\\') key.pop_back();
  return key;
}

bool IsRoot(ustring_view key) {
  return key.find(u'\\') == ustring_view::npos;
}

// Every stored key at or below `key`, in the order the keys were first written (a name keeps
// the spelling it was created with).
std::vector<ustring> KeysBelow(ReadOnlyDatabase& db, const ustring& key) {
  std::vector<ustring> keys;
  const std::string prefix = ToUtf8(key);
  Query(db,
        "SELECT key FROM registry WHERE key = ?1 OR "
        "(length(key) > length(?1) AND lower(substr(key, 1, length(?1) + 1)) = lower(?1 || '\\')) "
        "ORDER BY rowid",
        prefix, [&](ustring found) { keys.push_back(std::move(found)); });
  return keys;
}

}  // namespace

std::optional<std::vector<ustring>> RegistrySubkeys(ustring_view keyPath) {
  const ustring key = Normalised(keyPath);
  ReadOnlyDatabase db;
  const std::vector<ustring> keys = KeysBelow(db, key);
  if (keys.empty() && !IsRoot(key)) return std::nullopt;
  std::vector<ustring> names;
  for (const ustring& found : keys) {
    if (found.size() <= key.size()) continue;
    const ustring_view rest = ustring_view(found).substr(key.size() + 1);
    const ustring name(rest.substr(0, rest.find(u'\\')));
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const ustring& n) { return EqualsIgnoreCase(n, name); });
    if (!known) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const ustring& a, const ustring& b) { return FoldCase(a) < FoldCase(b); });
  return names;
}

std::optional<std::vector<ustring>> RegistryValueNames(ustring_view keyPath) {
  const ustring key = Normalised(keyPath);
  ReadOnlyDatabase db;
  if (KeysBelow(db, key).empty() && !IsRoot(key)) return std::nullopt;
  std::vector<ustring> names;
  Query(db, "SELECT name FROM registry WHERE key = ?1 ORDER BY rowid", ToUtf8(key),
        [&](ustring found) { names.push_back(std::move(found)); });
  return names;
}

}  // namespace wagora::platform
