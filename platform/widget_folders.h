// The rows of folder and drive lists, read from the file system the same way by both backends.
#pragma once

#include <string>
#include <vector>

#include "base/text.h"

namespace wagora::platform {

// The names of the subfolders of `folder`, sorted, hidden ones left out; false when `folder` is
// no folder that can be read.
bool ListSubfolders(const ustring& folder, std::vector<ustring>& names);
// The roots a drive list offers: "/" and the file systems mounted for the user's media.
std::vector<ustring> ListDrives();
// The current folder of the process, where a new folder list starts.
ustring FolderListStart();

}  // namespace wagora::platform
