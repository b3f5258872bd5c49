// Shortcuts as this desktop knows them: freedesktop.org desktop entry files that start a program,
// or open a document or a folder with its default application.
#pragma once

#include <string>
#include <vector>

namespace wagora::platform {

struct Shortcut {
  std::string target;                  // a program, document or folder, or a program on PATH
  std::vector<std::string> arguments;  // the words a program target receives
  std::string workingFolder;           // where the program starts
  std::string name;                    // the name the desktop shows
};

// Writes the shortcut as a desktop entry file at `path`, complete or not at all, and marks it as a
// program so that desktops start it. Answers 0 or the errno value of the failure.
int WriteShortcut(const std::string& path, const Shortcut& shortcut);

// The Exec value that starts `words` (a program and its arguments): each word quoted when it holds
// a character the launcher would read, then written with the escapes of an entry's text values.
std::string DesktopEntryExec(const std::vector<std::string>& words);

}  // namespace wagora::platform
