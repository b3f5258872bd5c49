// Desktop services through GLib and GIO: the freedesktop.org trash, default applications and the
// XDG user folders.
#include "platform/desktop.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/file_system.h"
#include "platform/os.h"

namespace wagora::platform {

namespace {

struct GObjectDeleter {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
using FileHandle = std::unique_ptr<GFile, GObjectDeleter>;

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
  ustring Message() const { return error ? FromUtf8(error->message) : ustring(); }
};

int ErrnoOfGioError(const GError* error) {
  if (!error || error->domain != G_IO_ERROR) return EIO;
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
  const size_t colon = text.find(u':');
  if (colon == ustring_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char16_t c = text[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string UserDirectory(GUserDirectory which) {
  const char* folder = g_get_user_special_dir(which);
  return WithSlash(folder && *folder ? folder : g_get_home_dir());
}

}  // namespace

int MoveToTrash(const std::string& path) {
  struct stat info {};
  if (path.empty() || lstat(path.c_str(), &info) != 0) return ENOENT;
  FileHandle file(g_file_new_for_path(path.c_str()));
  ErrorHolder failure;
  if (g_file_trash(file.get(), nullptr, &failure.error)) return 0;
  return ErrnoOfGioError(failure.error);
}

OpenOutcome OpenWithDefaultApplication(ustring_view document, ustring& failure) {
  std::string uri;
  if (IsAddress(document)) {
    uri = ToUtf8(document);
  } else {
    std::string path = NativePath(document);
    if (!path.empty() && path.front() != '/') path = CurrentFolder() + path;
    struct stat info {};
    if (document.empty() || stat(path.c_str(), &info) != 0) return OpenOutcome::kNotFound;
    ErrorHolder conversion;
    gchar* converted = g_filename_to_uri(path.c_str(), nullptr, &conversion.error);
    if (!converted) {
      failure = conversion.Message();
      return OpenOutcome::kFailed;
    }
    uri = converted;
    g_free(converted);
  }
  ErrorHolder launch;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &launch.error)) {
    return OpenOutcome::kOpened;
  }
  failure = launch.Message();
  return OpenOutcome::kFailed;
}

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
      return WithSlash(g_get_user_data_dir()) + "wagoto/Favorites/";
    case SpecialFolder::kSendTo:
      return WithSlash(g_get_user_data_dir()) + "wagoto/SendTo/";
    case SpecialFolder::kStartMenu:
    case SpecialFolder::kPrograms:
      return WithSlash(g_get_user_data_dir()) + "applications/";
    case SpecialFolder::kStartup:
      return WithSlash(g_get_user_config_dir()) + "autostart/";
    case SpecialFolder::kProgramFiles:
      return "/usr/bin/";
  }
  return "/";
}

}  // namespace wagora::platform
