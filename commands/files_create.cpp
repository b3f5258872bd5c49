// The file forms of 作れ: a folder, and a shortcut written as a desktop entry file.
#include "commands/files.h"
#include "commands/files_common.h"
#include "engine/api.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/shortcut.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

constexpr ustring_view kFolderWord = u"フォルダ";
constexpr ustring_view kShortcut = u"ショートカット";

// The link's file name: ".lnk" names a shortcut, and on this desktop a shortcut is a desktop entry.
ustring LinkFileName(ustring link) {
  if (link.size() < 4 ||
      platform::ToLowerCase(ustring_view(link).substr(link.size() - 4)) != u".lnk") {
    link += u".lnk";
  }
  link.resize(link.size() - 4);
  if (!EndsWith(platform::ToLowerCase(link), u".desktop")) link += u".desktop";
  return link;
}

// 「target」のショートカット「link」を[「arguments」で]作れ. The arguments are one command line,
// split into words as 起動 splits its command line.
bool CreateShortcut(StatementRecord& record) {
  std::vector<ustring> slots = {u"の", u"で"};
  BindExtraParticles(record, slots);
  if (!StartsWith(record.Object, kShortcut)) return false;
  const ustring link =
      LinkFileName(EvaluateCopy(ustring_view(record.Object).substr(kShortcut.size())));
  const ustring target = EvaluateCopy(slots[0]);
  const std::string linkPath = platform::NativePath(link);
  ustring name = NamePartOf(link);
  name.resize(name.size() - 8);  // without ".desktop"

  platform::Shortcut shortcut;
  shortcut.target = platform::NativePath(target);
  shortcut.arguments = platform::SplitCommandLine(ToUtf8(WrittenWord(slots[1])));
  shortcut.workingFolder = platform::NativePath(FolderPartOf(link));
  shortcut.name = ToUtf8(name);
  if (name.empty() || platform::WriteShortcut(linkPath, shortcut) != 0) {
    ShowCatalogueError(ErrorId::ShortcutFailed, kIconError);
  }
  return true;
}

// フォルダ「x」を作れ makes one folder. Its parent must exist, and a folder or file of that name
// must not: both are reported, as is a name that is empty or that the file system refuses.
void CreateFolder(const StatementRecord& record) {
  const ustring folder =
      EvaluateCopy(TrimAllBlanks(ustring_view(record.Object).substr(kFolderWord.size())));
  const int error = platform::MakeFolder(platform::NativePath(folder));
  if (error == 0) return;
  const ustring why = folder.empty() ? u"フォルダ名が空です。" : platform::DescribeFileError(error);
  ShowCatalogueError(ErrorId::InvalidFolderName, kIconError, folder + ustring(kCRLF) + why);
}

}  // namespace

bool CreateFileForms(StatementRecord& record) {
  const ustring& object = record.Object;
  if (StartsWith(object, kFolderWord) &&
      ustring_view(object).substr(kFolderWord.size(), 3) != u"リスト") {
    CreateFolder(record);
    return true;
  }
  if (StartsWith(object, kShortcut) || FindLastOutside(object, u"の" + ustring(kShortcut)) != 0) {
    return CreateShortcut(record);
  }
  return StartsWith(object, u"自己解凍書庫");
}

}  // namespace wagora
