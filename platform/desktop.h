// Desktop services of the user's session: the trash, documents opened with their default
// application, and the special folders.
#pragma once

#include <string>

#include "base/text.h"

namespace wagora::platform {

// Moves a file or a folder into the user's trash (the freedesktop.org trash, with its .trashinfo
// files). Answers 0 or an errno value.
int MoveToTrash(const std::string& path);

enum class OpenOutcome { kOpened, kNotFound, kFailed };

// Opens a document or a folder (a path) or an address ("https://...", "mailto:...") with the
// desktop's default application. `failure` describes a failure other than a missing file.
OpenOutcome OpenWithDefaultApplication(ustring_view document, ustring& failure);

enum class SpecialFolder {
  kWindows,
  kSystem,
  kTemporary,
  kDesktop,
  kDocuments,
  kFavourites,
  kStartMenu,
  kPrograms,
  kStartup,
  kSendTo,
  kProgramFiles,
};

// The folder's path, ending in "/".
std::string SpecialFolderPath(SpecialFolder folder);

}  // namespace wagora::platform
