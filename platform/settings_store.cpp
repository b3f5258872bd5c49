// The emulated registry: one SQLite database per user, keys as paths, string values.
#include "platform/settings_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <initializer_list>
#include <string>

#include "platform/file_system.h"
#include "platform/lazy_library.h"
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
    if (handle) WAGORA_LAZY(kSqliteLibrary, sqlite3_close)(handle);
  }
};

// Runs a statement that returns no rows; whether it succeeded.
bool Execute(sqlite3* db, const char* sql) {
  const auto execute = WAGORA_LAZY(kSqliteLibrary, sqlite3_exec);
  return execute(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Without SQLite the store cannot be opened: nothing is read and nothing is written.
bool Open(Database& db, bool forWriting) {
  if (!kSqliteLibrary.Loaded()) return false;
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
  const auto open = WAGORA_LAZY(kSqliteLibrary, sqlite3_open_v2);
  if (open(path.c_str(), &db.handle, flags, nullptr) != SQLITE_OK) return false;
  // Two scripts writing at once wait for each other.
  WAGORA_LAZY(kSqliteLibrary, sqlite3_busy_timeout)(db.handle, 5000);
  if (forWriting) {
    Execute(db.handle, "PRAGMA journal_mode=WAL;");
    if (!Execute(db.handle, kSchema)) return false;
  }
  return true;
}

void BindText(sqlite3_stmt* statement, int index, ustring_view text) {
  const std::string utf8 = ToUtf8(text);
  const auto bind = WAGORA_LAZY(kSqliteLibrary, sqlite3_bind_text);
  bind(statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// A statement with its text parameters bound; finalised when it goes out of scope.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement(Database& db, const std::string& sql, std::initializer_list<ustring_view> parameters) {
    const auto prepare = WAGORA_LAZY(kSqliteLibrary, sqlite3_prepare_v2);
    if (prepare(db.handle, sql.c_str(), -1, &handle, nullptr) != SQLITE_OK) return;
    int index = 1;
    for (const ustring_view parameter : parameters) BindText(handle, index++, parameter);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { WAGORA_LAZY(kSqliteLibrary, sqlite3_finalize)(handle); }
  int Step() { return handle ? WAGORA_LAZY(kSqliteLibrary, sqlite3_step)(handle) : SQLITE_ERROR; }
};

// Keys below a key: the same text followed by "\" and more. The column compares without regard
// to ASCII letter case, and "\" sorts just before "]", so the range holds exactly those keys.
constexpr const char* kBelow = "(key > ?1 || '\\' AND key < ?1 || ']')";

}  // namespace

std::string SettingsDatabasePath() {
  return ConfigFolder() + "/registry.sqlite3";
}

std::optional<ustring> ReadRegistryValue(ustring_view keyPath, ustring_view valueName) {
  Database db;
  if (!StatusOf(SettingsDatabasePath()).isFile || !Open(db, false)) return std::nullopt;
  Statement select(db, "SELECT value FROM registry WHERE key = ? AND name = ?",
                   {keyPath, valueName});
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(
      WAGORA_LAZY(kSqliteLibrary, sqlite3_column_text)(select.handle, 0));
  return FromUtf8(text ? text : "");
}

std::optional<ustring> ReadAppSetting(ustring_view section, ustring_view key) {
  return ReadRegistryValue(ustring(kAppSettingsRoot) + ustring(section), key);
}

bool WriteRegistryValue(ustring_view keyPath, ustring_view valueName, ustring_view value) {
  Database db;
  if (!Open(db, true)) return false;
  Statement upsert(db,
                   "INSERT INTO registry (key, name, value) VALUES (?, ?, ?) "
                   "ON CONFLICT (key, name) DO UPDATE SET value = excluded.value",
                   {keyPath, valueName, value});
  return upsert.Step() == SQLITE_DONE;
}

bool DeleteRegistryKey(ustring_view keyPath, bool withSubkeys) {
  if (!StatusOf(SettingsDatabasePath()).isFile) return false;
  Database db;
  if (!Open(db, true)) return false;
  // The check and the deletion are one transaction: another writer cannot add a subkey between.
  if (!Execute(db.handle, "BEGIN IMMEDIATE")) return false;
  Statement below(db, std::string("SELECT 1 FROM registry WHERE ") + kBelow + " LIMIT 1",
                  {keyPath});
  const int found = below.Step();
  bool ok = false;
  if (found == SQLITE_DONE || (found == SQLITE_ROW && withSubkeys)) {
    Statement erase(db, std::string("DELETE FROM registry WHERE key = ?1 OR ") + kBelow, {keyPath});
    ok = erase.Step() == SQLITE_DONE && WAGORA_LAZY(kSqliteLibrary, sqlite3_changes)(db.handle) > 0;
  }
  Execute(db.handle, ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

}  // namespace wagora::platform
