// File functions that list and search: files, folders, whole trees, drives, and the special
// folders of the user and the system.
#include "commands/file_functions.h"
#include "commands/files_common.h"
#include "engine/api.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// Evaluates only the first argument and takes its text; the functions here that read a path or a
// pattern all start from this text.
ustring FirstArgument(CallArguments& args) {
  return args.EvaluateFirst(1).TakeText(0);
}

// The folder part of a listing argument in the file system's spelling; the empty text stands for
// the current folder.
std::string ListedFolder(ustring_view text) {
  return platform::NativePath(FolderPartOf(text));
}

// Commas go only between items, so a list with no matches stays the empty text.
void AppendItem(ustring& list, ustring_view item) {
  if (!list.empty()) list += u',';
  list += item;
}

// Lists every subfolder of one level before descending into any of them, each as its path from the
// starting folder with a trailing "/". `ancestors` holds the canonical paths from the start down
// to `folder`. A folder that cannot be listed adds nothing and ends that branch without an error.
void AllFoldersOf(const std::string& folder, const ustring& prefix,
                  std::vector<std::string>& ancestors, ustring& list) {
  const auto folders = ListMatching(folder, {}, true, WildcardStyle::kListing);
  if (!folders) return;
  for (const ListedName& sub : *folders) AppendItem(list, prefix + EscapeCell(sub.name) + u"/");
  for (const ListedName& sub : *folders) {
    const std::string path = folder + ToUtf8(sub.name) + "/";
    const std::string canonical = platform::CanonicalPath(path);
    bool loop = false;
    for (const std::string& ancestor : ancestors) loop = loop || ancestor == canonical;
    if (loop) continue;  // a link back up the tree is listed but not entered again
    // Pushed before and popped after the descent, so only the current chain is checked: two links
    // to the same folder in separate branches are both entered.
    ancestors.push_back(canonical);
    AllFoldersOf(path, prefix + sub.name + u"/", ancestors, list);
    ancestors.pop_back();
  }
}

void SetFolder(ustring& result, const std::string& folder) {
  result = FromUtf8(folder);
}

}  // namespace

// The name part is lowered to match the lowered names ListMatching compares, and an empty one
// becomes "*", so "docs/" answers the first file in docs. With no match, or a folder that cannot
// be listed, the result is left as it was.
void FileSearchFunction(ustring& result, CallArguments& args) {
  const ustring text = FirstArgument(args);
  ustring pattern = platform::ToLowerCase(NamePartOf(text));
  if (pattern.empty()) pattern = u"*";
  const auto files = ListMatching(ListedFolder(text), {pattern}, false, WildcardStyle::kSearch);
  // The first match in the order the folder listing gives; nothing here sorts the names.
  if (files && !files->empty()) result = files->front().name;
}

void FolderSearchFunction(ustring& result, CallArguments& args) {
  // The search asks for names without an extension, folders included; a folder's own entry "."
  // comes first, so an existing folder answers ".".
  const ustring text = FirstArgument(args) + u"*.";
  // Appending "*." turns "abc" into the pattern "abc*.", which under the search style keeps only
  // names that start with "abc" and have no dot.
  const std::string folder = ListedFolder(text);
  const ustring pattern = platform::ToLowerCase(NamePartOf(text));
  // An empty folder part means the current folder, checked as "."; when the folder does not exist
  // the result is left unchanged.
  if (!platform::StatusOf(folder.empty() ? "." : folder).isFolder) return;
  if (pattern == u"*.") {
    result = u".";
    return;
  }
  // Folders are tried before files, so a matching folder wins over a matching file.
  for (const bool folders : {true, false}) {
    const auto names = ListMatching(folder, {pattern}, folders, WildcardStyle::kSearch);
    if (names && !names->empty()) {
      result = names->front().name;
      return;
    }
  }
}

// The first argument is read as a number and used as an index into the mount points, 0 giving the
// first. A non-number or an index outside the list leaves the result unchanged, while a number
// that ToInt16 rejects throws NumericOverflow.
void DriveSearchFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(1);
  const auto number = args.Number(0);
  if (!number) return;
  const auto index = ToInt16(*number);
  if (!index) throw NumericOverflow{};
  const std::vector<std::string> drives = platform::MountPoints();
  if (*index >= 0 && static_cast<size_t>(*index) < drives.size()) SetFolder(result, drives[*index]);
}

void FileListFunction(ustring& result, CallArguments& args) {
  const ustring text = FirstArgument(args);
  // A bare pattern lists the root, as it always has.
  const size_t cut = text.find_last_of(u"/\\");
  std::string folder =
      cut == ustring::npos ? std::string() : platform::NativePath(text.substr(0, cut));
  if (folder.empty()) folder = "/";
  const auto files = ListMatching(folder, PatternsOf(text), false, WildcardStyle::kListing);
  if (!files) return;
  for (const ListedName& file : *files) {
    const ustring escaped = EscapeCell(file.name);
    // `times` counts the patterns a name matched, so "*.txt;a*" lists "a.txt" twice.
    for (size_t k = 0; k < file.times; ++k) AppendItem(result, escaped);
  }
}

// Unlike the file list, a missing folder part means the current folder; each escaped name ends
// with "/" and is repeated once per matching pattern.
void FolderListFunction(ustring& result, CallArguments& args) {
  const ustring text = FirstArgument(args);
  const auto folders =
      ListMatching(ListedFolder(text), PatternsOf(text), true, WildcardStyle::kListing);
  if (!folders) return;
  for (const ListedName& folder : *folders) {
    const ustring item = EscapeCell(folder.name) + u"/";
    for (size_t k = 0; k < folder.times; ++k) AppendItem(result, item);
  }
}

// Mount points are joined as given, without cell escaping.
void DriveListFunction(ustring& result, CallArguments&) {
  for (const std::string& drive : platform::MountPoints()) AppendItem(result, FromUtf8(drive));
}

void AllFilesFunction(ustring& result, CallArguments& args) {
  const ustring text = FirstArgument(args);
  std::vector<ustring> patterns = PatternsOf(text);
  // The listing style matches "*.*" character by character, so this default keeps only names that
  // contain a dot.
  if (patterns.empty()) patterns.push_back(u"*.*");
  for (const ustring& item : AllFilesUnder(ListedFolder(text), patterns)) AppendItem(result, item);
}

void AllFoldersFunction(ustring& result, CallArguments& args) {
  const ustring text = FirstArgument(args);
  // An empty argument gives an empty list rather than the folders of the current folder.
  if (text.empty()) return;
  const std::string folder = ListedFolder(text);
  // Seeding `ancestors` with the start folder keeps a link back to it from being entered; an empty
  // folder part is canonicalised as ".".
  std::vector<std::string> ancestors = {platform::CanonicalPath(folder.empty() ? "." : folder)};
  AllFoldersOf(folder, u"", ancestors, result);
}

// Each special-folder function ignores its arguments and answers the path SpecialFolderPath gives
// for its folder, converted from UTF-8.
void WindowsFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kWindows));
}
void SystemFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kSystem));
}
void TemporaryFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kTemporary));
}
void DesktopFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kDesktop));
}
void DocumentsFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kDocuments));
}
void FavouritesFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kFavourites));
}
void StartMenuFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kStartMenu));
}
void ProgramsFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kPrograms));
}
// Unlike its siblings it asks for confirmation first; when that is refused the result is left as
// it was.
void StartupFolderFunction(ustring& result, CallArguments&) {
  // Programs placed here start with the session, so the folder is guarded like starting one.
  if (!ConfirmProtected(kProtectSystem)) return;
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kStartup));
}
void SendToFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kSendTo));
}
void ProgramFilesFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::SpecialFolderPath(platform::SpecialFolder::kProgramFiles));
}
// The process's working folder, converted from UTF-8.
void CurrentFolderFunction(ustring& result, CallArguments&) {
  SetFolder(result, platform::CurrentFolder());
}

}  // namespace wagora
