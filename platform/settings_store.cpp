// The emulated registry: one SQLite database per user, keys as paths, string values.
#include "platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/os.h"

namespace wagora::platform {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS registry ("
    " key TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " value TEXT NOT NULL,"
    " PRIMARY KEY (key, name));";

// Closes the database when it goes out of scope.
struct Database {
  sqlite3* handle = nullptr;
  ~Database() {
    if (handle) sqlite3_close(handle);
  }
};

bool Open(Database& db, bool forWriting) {
  const std::string path = SettingsDatabasePath();
  if (forWriting) {
    const std::string folder = ConfigFolder();
    // Create the parent folders one by one; an existing folder is fine.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
      const std::string part = folder.substr(0, slash);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
      if (slash == std::string::npos) break;
    }
  }
  const int flags = forWriting ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(path.c_str(), &db.handle, flags, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(db.handle, 5000);  // two scripts writing at once wait for each other
  if (forWriting) {
    sqlite3_exec(db.handle, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db.handle, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  }
  return true;
}

void BindText(sqlite3_stmt* statement, int index, ustring_view text) {
  const std::string utf8 = ToUtf8(text);
  sqlite3_bind_text(statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string SettingsDatabasePath() {
  return ConfigFolder() + "/registry.sqlite3";
}

std::optional<ustring> ReadRegistryValue(ustring_view keyPath, ustring_view valueName) {
  Database db;
  if (!FileExists(SettingsDatabasePath()) || !Open(db, false)) return std::nullopt;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle, "SELECT value FROM registry WHERE key = ? AND name = ?", -1,
                         &statement, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  BindText(statement, 1, keyPath);
  BindText(statement, 2, valueName);
  std::optional<ustring> result;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    result = FromUtf8(text ? text : "");
  }
  sqlite3_finalize(statement);
  return result;
}

std::optional<ustring> ReadAppSetting(ustring_view section, ustring_view key) {
  return ReadRegistryValue(ustring(kAppSettingsRoot) + ustring(section), key);
}

bool WriteRegistryValue(ustring_view keyPath, ustring_view valueName, ustring_view value) {
  Database db;
  if (!Open(db, true)) return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db.handle,
                         "INSERT INTO registry (key, name, value) VALUES (?, ?, ?) "
                         "ON CONFLICT (key, name) DO UPDATE SET value = excluded.value",
                         -1, &statement, nullptr) != SQLITE_OK) {
    return false;
  }
  BindText(statement, 1, keyPath);
  BindText(statement, 2, valueName);
  BindText(statement, 3, value);
  const bool ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return ok;
}

}  // namespace wagora::platform
