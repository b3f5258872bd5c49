// Desktop services through GLib and GIO: the freedesktop.org trash, default applications and the
// XDG user folders. GIO, with GLib and GObject, is loaded by the first of them that needs it.
#include "platform/desktop.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"
#include "platform/lazy_library.h"
#include "platform/os.h"

namespace wagora::platform {

namespace {

// Releases a GObject through the lazily bound g_object_unref, so a FileHandle gives its reference
// back on every return path; a null handle is skipped.
struct GObjectDeleter {
  void operator()(gpointer object) const {
    if (object) WAGORA_LAZY(kGioLibrary, g_object_unref)(object);
  }
};
using FileHandle = std::unique_ptr<GFile, GObjectDeleter>;

// Owns the GError that a GIO call fills in through &error and frees it when the holder leaves
// scope, so each early return frees it as well; Message answers an empty text when no error was
// set.
struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) WAGORA_LAZY(kGioLibrary, g_error_free)(error);
  }
  ustring Message() const { return error ? FromUtf8(error->message) : ustring(); }
};

// Turns a GIO failure into the errno values that MoveToTrash answers: only errors of the GIO error
// domain are matched by code, while a missing error, another domain or an unlisted code all become
// EIO.
int ErrnoOfGioError(const GError* error) {
  if (!error || error->domain != WAGORA_LAZY(kGioLibrary, g_io_error_quark)()) return EIO;
  switch (error->code) {
    case G_IO_ERROR_NOT_FOUND:
      return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED:
      return EACCES;
    case G_IO_ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case G_IO_ERROR_NO_SPACE:
      return ENOSPC;
    default:
      return EIO;
  }
}

// An address names its scheme before ":" with at least two letters, so "C:" stays a path.
bool IsAddress(ustring_view text) {
  // Example: "C:\data" has its colon at index 1 and stays a path; "mailto:x" has it at 6, and m,
  // a, i, l, t, o are all letters, so it is an address.
  const size_t colon = text.find(u':');
  if (colon == ustring_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = text[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    // The first character must be a letter; digits, "+", "-" and "." are allowed only after it.
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

// Appends a slash unless the folder already ends in one, so callers can add names directly; an
// empty text becomes "/".
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The folders below come from GLib, which knows the user's configured names for them. Should it
// not load, they are what GLib falls back to: the home folder, and the XDG defaults below it.
std::string HomeFolder() {
  if (kGioLibrary.Loaded()) return WithSlash(WAGORA_LAZY(kGioLibrary, g_get_home_dir)());
  const char* home = std::getenv("HOME");
  return WithSlash(home && *home ? home : "/");
}

// Only an absolute value of the variable counts; an empty or relative one falls back below home,
// e.g. HOME=/home/a with no XDG_DATA_HOME gives /home/a/.local/share/.
std::string XdgFolder(const char* variable, const char* belowHome) {
  const char* folder = std::getenv(variable);
  if (folder && folder[0] == '/') return WithSlash(folder);
  return HomeFolder() + belowHome;
}

// When GLib is not loaded, or no folder is configured for that kind, the home folder stands in.
std::string UserDirectory(GUserDirectory which) {
  if (!kGioLibrary.Loaded()) return HomeFolder();
  const char* folder = WAGORA_LAZY(kGioLibrary, g_get_user_special_dir)(which);
  return folder && *folder ? WithSlash(folder) : HomeFolder();
}

std::string UserDataFolder() {
  if (!kGioLibrary.Loaded()) return XdgFolder("XDG_DATA_HOME", ".local/share/");
  return WithSlash(WAGORA_LAZY(kGioLibrary, g_get_user_data_dir)());
}

std::string UserConfigFolder() {
  if (!kGioLibrary.Loaded()) return XdgFolder("XDG_CONFIG_HOME", ".config/");
  return WithSlash(WAGORA_LAZY(kGioLibrary, g_get_user_config_dir)());
}

}  // namespace

// lstat rather than stat, so a dangling link can still be trashed itself; a missing path answers
// ENOENT before GIO is needed at all.
int MoveToTrash(const std::string& path) {
  struct stat info {};
  if (path.empty() || lstat(path.c_str(), &info) != 0) return ENOENT;
  if (!kGioLibrary.Loaded()) return ENOTSUP;
  FileHandle file(WAGORA_LAZY(kGioLibrary, g_file_new_for_path)(path.c_str()));
  ErrorHolder failure;
  if (WAGORA_LAZY(kGioLibrary, g_file_trash)(file.get(), nullptr, &failure.error)) return 0;
  return ErrnoOfGioError(failure.error);
}

OpenOutcome OpenWithDefaultApplication(ustring_view document, ustring& failure) {
  const bool address = IsAddress(document);
  std::string path;
  if (!address) {
    path = NativePath(document);
    // A relative path is prefixed with the current folder, which ends in "/", because
    // g_filename_to_uri takes only absolute paths.
    if (!path.empty() && path.front() != '/') path = CurrentFolder() + path;
    struct stat info {};
    // An empty document counts as not found whatever the path turned into.
    if (document.empty() || stat(path.c_str(), &info) != 0) return OpenOutcome::kNotFound;
  }
  // Checked after the document, so that a missing one is still told as missing.
  if (!kGioLibrary.Loaded()) {
    failure = FromUtf8(kGioLibrary.Failure());
    return OpenOutcome::kFailed;
  }
  std::string uri;
  if (address) {
    uri = ToUtf8(document);
  } else {
    ErrorHolder conversion;
    gchar* converted =
        WAGORA_LAZY(kGioLibrary, g_filename_to_uri)(path.c_str(), nullptr, &conversion.error);
    if (!converted) {
      failure = conversion.Message();
      return OpenOutcome::kFailed;
    }
    // Copied into the std::string before g_free releases the buffer that GLib allocated.
    uri = converted;
    WAGORA_LAZY(kGioLibrary, g_free)(converted);
  }
  ErrorHolder launch;
  // No launch context is passed; on failure the text handed back is GIO's own message.
  if (WAGORA_LAZY(kGioLibrary, g_app_info_launch_default_for_uri)(uri.c_str(), nullptr,
                                                                  &launch.error)) {
    return OpenOutcome::kOpened;
  }
  failure = launch.Message();
  return OpenOutcome::kFailed;
}

// Fixed system paths for the kinds without a per-user folder, GLib's user folders for desktop and
// documents, and folders below the data and config homes for the rest; each answer ends in "/".
std::string SpecialFolderPath(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::kWindows:
      return "/";
    case SpecialFolder::kSystem:
      return "/usr/lib/";
    case SpecialFolder::kTemporary: {
      const char* temporary = std::getenv("TMPDIR");
      return WithSlash(temporary && *temporary ? temporary : "/tmp");
    }
    case SpecialFolder::kDesktop:
      return UserDirectory(G_USER_DIRECTORY_DESKTOP);
    case SpecialFolder::kDocuments:
      return UserDirectory(G_USER_DIRECTORY_DOCUMENTS);
    case SpecialFolder::kFavourites:
      return UserDataFolder() + "wagoto/Favorites/";
    case SpecialFolder::kSendTo:
      return UserDataFolder() + "wagoto/SendTo/";
    case SpecialFolder::kStartMenu:
    case SpecialFolder::kPrograms:
      return UserDataFolder() + "applications/";
    case SpecialFolder::kStartup:
      return UserConfigFolder() + "autostart/";
    case SpecialFolder::kProgramFiles:
      return "/usr/bin/";
  }
  // Reached only for a value outside the enumerators.
  return "/";
}

}  // namespace wagora::platform
