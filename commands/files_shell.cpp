// Copying, moving, renaming and deleting files and folders with wildcards, the trash and the
// backup of a folder tree. No dialog is ever shown: what a confirmation would have asked is
// answered "yes", and a step that fails is skipped without a message.
#include "commands/files_shell.h"

#include "commands/files_common.h"
#include "commands/settings.h"
#include "engine/api.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

struct Source {
  std::string path;  // without a trailing "/"
  std::string name;
  bool isFolder = false;
};

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string LastName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Every name that `from` matches: the name itself, or with wildcards in its last part the entries
// of its folder that match (hidden ones included). The root is never an operand.
std::vector<Source> Matches(ustring_view from) {
  std::vector<Source> sources;
  const ustring name = NamePartOf(from);
  if (!HasWildcards(name)) {
    const std::string path = WithoutTrailingSlash(platform::NativePath(from));
    const platform::PathStatus status = platform::StatusOf(path);
    if (status.exists && platform::CanonicalPath(path) != "/") {
      sources.push_back({path, LastName(path), status.isFolder});
    }
    return sources;
  }
  const std::string folder = platform::NativePath(FolderPartOf(from));
  const ustring pattern = platform::ToLowerCase(name);
  for (const bool folders : {false, true}) {
    const auto names = ListMatching(folder, {pattern}, folders, WildcardStyle::kSearch);
    if (!names) continue;
    for (const ListedName& entry : *names) {
      const std::string entryName = ToUtf8(entry.name);
      sources.push_back({folder + entryName, entryName, entry.isFolder});
    }
  }
  return sources;
}

// Copies or moves every source to `to`: into it when it is a folder, ends in "/" or receives
// several names (it is created then), otherwise to that very name.
void Transfer(const std::vector<Source>& sources, ustring_view to, bool several, bool move) {
  const std::string target = platform::NativePath(to);
  if (target.empty()) return;
  const bool intoFolder =
      several || IsPathSeparator(to.back()) || platform::StatusOf(target).isFolder;
  const std::string folder = WithoutTrailingSlash(target);
  if (intoFolder) {
    if (!platform::StatusOf(folder).isFolder && platform::MakeAllFolders(folder) != 0) return;
  } else if (const std::string parent = ParentOf(folder); !parent.empty()) {
    platform::MakeAllFolders(parent);
  }
  for (const Source& source : sources) {
    const std::string destination = intoFolder ? folder + "/" + source.name : folder;
    if (move) {
      platform::MoveItem(source.path, destination);
    } else {
      platform::CopyItem(source.path, destination);
    }
  }
}

void Delete(const std::vector<Source>& sources, bool immediately) {
  if (!immediately) {
    for (const Source& source : sources) platform::MoveToTrash(source.path);
    return;
  }
  // Files matched by the name go at once and for good; only when it matches no file are the
  // folders it names removed with everything in them.
  bool anyFile = false;
  for (const Source& source : sources) anyFile = anyFile || !source.isFolder;
  for (const Source& source : sources) {
    if (anyFile && !source.isFolder) {
      platform::RemoveFile(source.path);
    } else if (!anyFile) {
      platform::RemoveItem(source.path);
    }
  }
}

ustring WithCurrentFolder(const ustring& path) {
  return HasFolderPart(path) ? path : FromUtf8(platform::CurrentFolder()) + path;
}

}  // namespace

void ShellFileOperation(StatementRecord& record, ShellOperation operation) {
  if (!ConfirmProtected(kProtectFiles)) return;
  const bool immediately = record.Verb.find(u"すぐ") != ustring::npos;
  if (record.Target == u"すぐ") {
    // 「a」をすぐに削除 took "に" for a particle; the author meant すぐ削除.
    ShowCatalogueError(ErrorId::ImmediatelyWrittenWithNi, kIconWarning, record.Verb);
    return;
  }
  const ustring from = WithCurrentFolder(EvaluateCopy(record.Object));
  const ustring to = record.Target.empty() ? ustring() : EvaluateCopy(record.Target);
  const std::vector<Source> sources = Matches(from);
  if (sources.empty()) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, from);
    return;
  }
  const bool several = sources.size() > 1 || HasWildcards(NamePartOf(from));
  switch (operation) {
    case ShellOperation::kCopy:
      Transfer(sources, WithCurrentFolder(to), several, false);
      break;
    case ShellOperation::kMove:
      if (to == u"ごみ箱") {
        Delete(sources, false);
      } else {
        Transfer(sources, to, several, true);
      }
      break;
    case ShellOperation::kDelete:
      Delete(sources, immediately);
      break;
    case ShellOperation::kRename: {
      // One name is renamed in its own folder; a name already taken is never replaced.
      if (sources.size() != 1) break;
      const std::string destination = platform::NativePath(FolderPartOf(from) + NamePartOf(to));
      if (!NamePartOf(to).empty()) platform::RenameItem(sources.front().path, destination);
      break;
    }
  }
}

void DeleteCommand(StatementRecord& record, RunContext&) {
  const ustring& object = record.Object;
  if (TrimAllBlanks(ustring_view(object).substr(0, 5)) == u"フォルダ") {
    const ustring folder = object.size() > 5 ? EvaluateCopy(object.substr(5)) : ustring();
    if (const int error = platform::RemoveEmptyFolder(platform::NativePath(folder))) {
      ShowCatalogueError(ErrorId::InvalidFolderName, kIconError,
                         folder + ustring(kCRLF) + platform::DescribeFileError(error));
    }
    return;
  }
  if (StartsWith(object, u"レジストリの")) {
    DeleteRegistryTarget(record, ustring_view(object).substr(6));
  } else if (StartsWith(object, u"設定ファイルの")) {
    DeleteSettingsFileTarget(record, ustring_view(object).substr(7));
  } else if (EndsWith(object, u"関連付け") || EndsWith(object, u"関連づけ")) {
    DeleteAssociationTarget(record);
  } else {
    ShellFileOperation(record, ShellOperation::kDelete);
  }
}

void BackupCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  const ustring source = EvaluateCopy(record.Object);
  ustring destination = EvaluateCopy(record.Target);
  // An empty destination would be the root of the file system.
  if (destination.empty()) return;
  if (!IsPathSeparator(destination.back())) destination += u'/';
  const ustring base = FolderPartOf(source);
  std::vector<ustring> patterns = PatternsOf(source);
  if (patterns.empty()) patterns.push_back(u"*.*");
  const std::vector<ustring> items = AllFilesUnder(platform::NativePath(base), patterns);
  for (size_t i = 0; i < items.size() && !StopRequested(); ++i) {
    const std::string from = platform::NativePath(base + items[i]);
    const std::string to = platform::NativePath(destination + items[i]);
    // Every missing level is made, not only the last: a folder without matching files of its own
    // would otherwise keep the files of its sub-folders out of the backup.
    platform::MakeAllFolders(ParentOf(to));
    const platform::PathStatus existing = platform::StatusOf(to);
    bool copy = !existing.exists;
    if (!copy) {
      const platform::PathStatus original = platform::StatusOf(from);
      copy = original.modified > existing.modified ||
             (original.modified == existing.modified &&
              original.modifiedNanoseconds > existing.modifiedNanoseconds);
    }
    if (copy) platform::CopyFileKeepingTime(from, to);
    if (ProgressReportsOn())
      ReportProgress(static_cast<double>(i), static_cast<double>(items.size() - 1));
  }
}

}  // namespace wagora
