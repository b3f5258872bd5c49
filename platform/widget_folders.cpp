// Folder and drive rows for the list controls: subfolders by name, mounted media from the mount
// table.
#include "platform/widget_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace wagora::platform {

// Clears `names` first, so a folder that cannot be opened leaves the list empty. Every name
// starting with "." is skipped, which drops "." and ".." as well as hidden folders. stat follows
// symbolic links, so a link to a folder is listed too. The sort compares UTF-16 code units, not
// letters.
bool ListSubfolders(const ustring& folder, std::vector<ustring>& names) {
  names.clear();
  const std::string path = ToUtf8(folder);
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    // A slash is added only when the folder does not end in one, so "/" and "/home" both join into
    // well-formed paths.
    const std::string full = path + (path.ends_with('/') ? "" : "/") + entry->d_name;
    struct stat info;
    if (stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      names.push_back(FromUtf8(entry->d_name));
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

// "/" always comes first. Mount points under /media/, /mnt/ or /run/media/ follow in the table's
// order. If the table cannot be read, the list is just "/".
std::vector<ustring> ListDrives() {
  std::vector<ustring> drives{u"/"};
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, point;
    fields >> device >> point;
    // The mount table writes blanks in paths as octal escapes.
    std::string decoded;
    for (size_t i = 0; i < point.size(); ++i) {
      // An escape is a backslash and three octal digits: "\040" becomes one byte of value 32, a
      // space, and the loop skips the three digits.
      if (point[i] == '\\' && i + 3 < point.size()) {
        decoded += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        decoded += point[i];
      }
    }
    if (decoded.starts_with("/media/") || decoded.starts_with("/mnt/") ||
        decoded.starts_with("/run/media/")) {
      drives.push_back(FromUtf8(decoded));
    }
  }
  return drives;
}

ustring FolderListStart() {
  char buffer[4096];
  // If getcwd fails, for example on a path longer than the buffer, the list starts at "/".
  return getcwd(buffer, sizeof buffer) ? FromUtf8(buffer) : ustring(u"/");
}

}  // namespace wagora::platform
