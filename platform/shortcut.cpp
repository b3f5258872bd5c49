// Desktop entry files for shortcuts, with the quoting and escapes that launchers of freedesktop.org
// desktops undo.
#include "platform/shortcut.h"

#include <gio/gio.h>

#include <cerrno>
#include <string_view>

#include "platform/file_system.h"
#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

// An entry's text value: backslashes and control characters escaped, as a line break would end
// the entry. In Exec a "%" is doubled, since a single one starts a field code.
std::string EntryValue(std::string_view text, bool exec) {
  std::string value;
  for (const char c : text) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\r':
        value += "\\r";
        break;
      case '\t':
        value += "\\t";
        break;
      case '%':
        value += exec ? "%%" : "%";
        break;
      default:
        value += c;
    }
  }
  return value;
}

// One word of an Exec line. A word with a reserved character is quoted in whole, and inside the
// quotes '"', '`', '$' and '\' take a backslash; an empty word is quoted so that it stays a word.
std::string QuoteExecWord(std::string_view word) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  if (!word.empty() && word.find_first_of(kReserved) == std::string_view::npos) {
    return std::string(word);
  }
  std::string quoted = "\"";
  for (const char c : word) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? CurrentFolder() : path.substr(0, slash + 1);
}

std::string Absolute(const std::string& path) {
  return !path.empty() && path.front() == '/' ? path : CurrentFolder() + path;
}

// The icon theme's name for a document's kind of content (text-x-generic, image-x-generic...).
std::string DocumentIcon(const std::string& path) {
  if (!kGioLibrary.Loaded()) return {};
  gchar* type = WAGORA_LAZY(kGioLibrary, g_content_type_guess)(path.c_str(), nullptr, 0, nullptr);
  if (!type) return {};
  gchar* icon = WAGORA_LAZY(kGioLibrary, g_content_type_get_generic_icon_name)(type);
  std::string name = icon ? icon : "";
  WAGORA_LAZY(kGioLibrary, g_free)(icon);
  WAGORA_LAZY(kGioLibrary, g_free)(type);
  return name;
}

}  // namespace

std::string DesktopEntryExec(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += QuoteExecWord(word);
  }
  return EntryValue(line, true);
}

int WriteShortcut(const std::string& path, const Shortcut& shortcut) {
  if (shortcut.target.empty() || path.empty()) return ENOENT;
  // A program starts itself with the arguments; a document or a folder opens with its default
  // application, which takes nothing else.
  std::string target = shortcut.target;
  const PathStatus status = StatusOf(target);
  // A launcher finds a bare name on PATH but reads any other name from no folder of its own, so
  // a relative path is made whole against the current folder, where the script meant it.
  if (status.exists || target.find('/') != std::string::npos) target = Absolute(target);
  const bool program = !status.exists || IsProgramFile(target);
  std::vector<std::string> words;
  std::string icon;
  if (program) {
    words.push_back(target);
    words.insert(words.end(), shortcut.arguments.begin(), shortcut.arguments.end());
    // Programs are known to icon themes by their names.
    icon = target.substr(target.rfind('/') + 1);
    if (const size_t dot = icon.rfind('.'); dot != std::string::npos && dot > 0) icon.resize(dot);
  } else {
    words = {"xdg-open", target};
    icon = status.isFolder ? "folder" : DocumentIcon(target);
  }
  const std::string folder =
      Absolute(shortcut.workingFolder.empty() ? FolderOf(path) : shortcut.workingFolder);
  std::string entry = "[Desktop Entry]\nType=Application\nName=" +
                      EntryValue(shortcut.name.empty() ? target : shortcut.name, false) +
                      "\nExec=" + DesktopEntryExec(words) + "\nPath=" + EntryValue(folder, false) +
                      "\n";
  if (!icon.empty()) entry += "Icon=" + EntryValue(icon, false) + "\n";
  if (const int error = WriteWholeFile(path, entry)) return error;
  // Desktops start only launchers that are marked as programs. The entry itself is complete
  // either way, so a file system without that mark still keeps a usable shortcut.
  SetExecutable(path);
  return 0;
}

}  // namespace wagora::platform
