// The file forms of 作れ: a folder, and a shortcut written as a desktop entry file.
#include <cerrno>

#include "commands/files.h"
#include "engine/binding.h"
#include "engine/errors.h"
#include "functions/files_common.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"
#include "values/brackets.h"
#include "values/evaluate.h"

namespace wagora {

namespace {

constexpr ustring_view kShortcut = u"ショートカット";

// One argument of an Exec line: quoted when it holds a character the launcher would read, with
// the launcher's escapes inside the quotes.
ustring QuoteExecArgument(ustring_view argument) {
  constexpr ustring_view kReserved = u" \t\n\"'\\><~|&;$*?#()`";
  if (!argument.empty() && argument.find_first_of(kReserved) == ustring_view::npos) {
    return ustring(argument);
  }
  ustring quoted = u"\"";
  for (char16_t c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  return quoted + u"\"";
}

// A value of the desktop entry: backslashes escaped, "%" doubled (a field code otherwise), and no
// line break, which would end the entry.
ustring EntryValue(ustring_view text, bool exec) {
  ustring value;
  for (char16_t c : text) {
    if (c == kCR || c == kLF) {
      value += u' ';
    } else if (c == u'\\') {
      value += u"\\\\";
    } else if (exec && c == u'%') {
      value += u"%%";
    } else {
      value += c;
    }
  }
  return value;
}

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

bool CreateShortcut(StatementRecord& record) {
  std::vector<ustring> slots = {u"の", u"で"};
  BindExtraParticles(record, slots);
  if (!StartsWith(record.Object, kShortcut)) return false;
  const ustring link =
      LinkFileName(EvaluateCopy(ustring_view(record.Object).substr(kShortcut.size())));
  const ustring target = EvaluateCopy(slots[0]);
  if (target.empty()) {
    ShowNumberedError(212, kIconError);
    return true;
  }
  // A program starts itself; a document or a folder opens with its default application.
  std::string targetPath = platform::NativePath(target);
  const platform::PathStatus status = platform::StatusOf(targetPath);
  if (status.exists && targetPath.front() != '/')
    targetPath = platform::CurrentFolder() + targetPath;
  const ustring targetText = FromUtf8(targetPath);
  const bool program = !status.exists || platform::IsProgramFile(targetPath);
  ustring exec =
      program ? QuoteExecArgument(targetText) : u"xdg-open " + QuoteExecArgument(targetText);
  const ustring arguments = StripEnclosing(slots[1], u'「', u'」');
  if (!arguments.empty()) exec += u" " + arguments;

  ustring name = NamePartOf(link);
  name.resize(name.size() - 8);  // without ".desktop"
  ustring entry = u"[Desktop Entry]\nType=Application\nName=" + EntryValue(name, false) +
                  u"\nExec=" + EntryValue(exec, true) + u"\n";
  // The shortcut starts in its own folder, as a shortcut made here always has.
  ustring folder = FolderPartOf(link);
  if (!folder.empty()) {
    std::string native = platform::NativePath(folder);
    if (native.front() != '/') native = platform::CurrentFolder() + native;
    entry += u"Path=" + EntryValue(FromUtf8(native), false) + u"\n";
  }
  if (program) {
    ustring icon = NamePartOf(targetText);
    if (const size_t dot = icon.rfind(u'.'); dot != ustring::npos && dot > 0) icon.resize(dot);
    entry += u"Icon=" + EntryValue(icon, false) + u"\n";
  }
  const std::string linkPath = platform::NativePath(link);
  if (platform::WriteWholeFile(linkPath, ToUtf8(entry)) != 0) {
    ShowNumberedError(212, kIconError);
    return true;
  }
  // Desktops start only launchers that are marked as programs.
  platform::SetExecutable(linkPath);
  return true;
}

}  // namespace

bool CreateFileForms(StatementRecord& record) {
  const ustring& object = record.Object;
  if (StartsWith(object, u"フォルダ") && ustring_view(object).substr(4, 3) != u"リスト") {
    const ustring folder = EvaluateCopy(TrimAllBlanks(ustring_view(object).substr(4)));
    const std::string native = platform::NativePath(folder);
    const int error = platform::MakeFolder(native);
    if (error != 0 && !(error == EEXIST && platform::StatusOf(native).isFolder)) {
      ShowNumberedError(211, kIconError,
                        folder + ustring(kCRLF) + platform::DescribeFileError(error));
    }
    return true;
  }
  if (StartsWith(object, kShortcut) || FindLastOutside(object, u"の" + ustring(kShortcut)) != 0) {
    return CreateShortcut(record);
  }
  return StartsWith(object, u"自己解凍書庫");
}

}  // namespace wagora
