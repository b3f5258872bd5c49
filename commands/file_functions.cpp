// File functions: reading files (開け and its encoded forms), sizes, dates and attributes, cutting
// paths, relative paths and byte-size texts; the family's table.
#include "commands/file_functions.h"

#include <cerrno>

#include "base/resources.h"
#include "commands/files_common.h"
#include "engine/api.h"
#include "platform/date_time.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// The resource table that FileAttributeFunction searches for attribute words; the three bits below
// are the only ones AttributeBits can set.
constexpr int kAttributeWords = 204;
constexpr int kReadOnlyBit = 1;
constexpr int kHiddenBit = 2;
constexpr int kFolderBit = 16;

// Evaluates just the first argument and takes its text, for the functions that read one path or
// value.
ustring FirstArgument(CallArguments& args) {
  return args.EvaluateFirst(1).TakeText(0);
}

// Compares the last four characters ignoring case, so "DATA.CSV" matches; a path shorter than four
// characters never does.
bool EndsWithCsv(ustring_view path) {
  return path.size() >= 4 && EqualsIgnoreCase(path.substr(path.size() - 4), u".csv");
}

// The second argument picks the reading. ＥＵＣ, ＪＩＳ and ＵＴＦ８ go to ReadEncodedFile, バイナリ gives a
// byte list under its own size cap, and anything else decodes the file as text, turned into a
// table when the path ends in ".csv". When the read fails, result is left as it was.
void OpenFunction(ustring& result, CallArguments& args) {
  // The pieces are cut before they are evaluated, so a comma inside a value never cuts.
  const ustring path = args.Evaluate(0);
  const ustring word = args.Count() > 1 ? EncodingWordOf(args.Evaluate(1)) : ustring();
  if (word == u"ＥＵＣ" || word == u"ＪＩＳ" || word == u"ＵＴＦ８") {
    const int code = word == u"ＥＵＣ"   ? kEncodedEuc
                     : word == u"ＪＩＳ" ? kEncodedJis
                                         : kEncodedUtf8;
    result = ReadEncodedFile(path, code);
    return;
  }
  if (word == u"バイナリ") {
    if (const auto bytes = ReadFileReporting(path, kMaxByteListFileBytes)) {
      result = BytesToByteList(*bytes);
    }
    return;
  }
  const auto bytes = ReadFileReporting(path, kMaxTextFileBytes);
  if (!bytes) return;
  result = DecodeTextFile(*bytes);
  if (EndsWithCsv(path)) result = CsvToTable(result);
}

// Appends the encoding word to the written argument text, so "a.txt" becomes "a.txt,ＥＵＣ" and
// OpenFunction finds the word as its second argument.
void OpenEucFunction(ustring& result, CallArguments& args) {
  CallArguments withWord(args.Written() + u",ＥＵＣ");
  OpenFunction(result, withWord);
}

void OpenJisFunction(ustring& result, CallArguments& args) {
  CallArguments withWord(args.Written() + u",ＪＩＳ");
  OpenFunction(result, withWord);
}

// A missing path or a folder leaves the result empty; only a file gets its size.
void FileSizeFunction(ustring& result, CallArguments& args) {
  const platform::PathStatus status = platform::StatusOf(platform::NativePath(FirstArgument(args)));
  if (status.exists && !status.isFolder) result = IntToText(status.size);
}

// The result stays empty when the path is missing or its modification time cannot be converted.
void FileDateFunction(ustring& result, CallArguments& args) {
  const platform::PathStatus status = platform::StatusOf(platform::NativePath(FirstArgument(args)));
  if (!status.exists) return;
  if (const auto moment = platform::FromUnixTime(status.modified)) {
    result = platform::DateText(*moment);
  }
}

// The attribute bits of a name: read-only from the write permission, hidden from a leading ".",
// folder as the file system says; system and archive are never set.
int AttributeBits(const std::string& path, const platform::PathStatus& status) {
  // Trailing slashes go first, but one character is always kept so "/" stays a name. For example,
  // "/home/u/.cache/" leaves ".cache", which counts as hidden.
  std::string_view name(path);
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) {
    name.remove_prefix(slash + 1);
  }
  // A size above one excludes "." and the explicit test excludes "..", so neither folder entry
  // counts as hidden.
  const bool hidden = name.size() > 1 && name.front() == '.' && name != "..";
  return (status.readOnly ? kReadOnlyBit : 0) | (hidden ? kHiddenBit : 0) |
         (status.isFolder ? kFolderBit : 0);
}

void FileAttributeFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring path = args.Text(0);
  const ustring word = args.Text(1);
  int attribute = 0;
  // The word "0" asks for no bit, so attribute stays 0 and any existing path answers "-1".
  if (word != u"0") {
    const long value = LookupResourceNumber(kAttributeWords, word);
    // -1 is the lookup's answer for a word outside the table.
    if (value == -1) {
      ShowCatalogueError(ErrorId::MissingAttribute, kIconWarning);
      result = u"0";
      return;
    }
    // The table gives フォルダ the hidden and system bits; asking for a folder means the folder
    // bit, or no folder would ever be one.
    attribute = word == u"フォルダ" ? kFolderBit : static_cast<int>(value);
  }
  const std::string native = platform::NativePath(path);
  const platform::PathStatus status = platform::StatusOf(native);
  if (!status.exists) {
    // Only a missing name or a missing folder on the way counts as not found. A path that is just
    // "0" gets its own message, and any other failure reports that the path cannot be opened.
    if (status.error == ENOENT || status.error == ENOTDIR) {
      ShowCatalogueError(path == u"0" ? ErrorId::FileNotFoundQuoteHint : ErrorId::FileNotFound,
                         kIconWarning, path);
    } else {
      ShowCatalogueError(ErrorId::CannotOpen, kIconWarning, path);
    }
    return;
  }
  // Every bit asked for must be set. Asking for read-only and hidden (3) on a file that is only
  // hidden (2) gives 2 & 3 = 2, not 3, so the answer is "0".
  result = (AttributeBits(native, status) & attribute) == attribute ? u"-1" : u"0";
}

void FolderOnlyFunction(ustring& result, CallArguments& args) {
  const ustring path = FirstArgument(args);
  // A path without a folder part is returned whole.
  result = HasFolderPart(path) ? FolderPartOf(path) : path;
}

void NameOnlyFunction(ustring& result, CallArguments& args) {
  result = NamePartOf(FirstArgument(args));
}

void ExtensionOnlyFunction(ustring& result, CallArguments& args) {
  // Only the name part counts: a dot in a folder name starts no extension.
  const ustring name = NamePartOf(FirstArgument(args));
  const size_t dot = name.rfind(u'.');
  // A name without a dot leaves the result empty.
  if (dot != ustring::npos) result = platform::ToLowerCase(ustring_view(name).substr(dot + 1));
}

bool SameInPath(char16_t a, char16_t b) {
  return a == b || (IsPathSeparator(a) && IsPathSeparator(b));
}

size_t CountSeparators(ustring_view text) {
  size_t count = 0;
  for (char16_t c : text) count += IsPathSeparator(c) ? 1 : 0;
  return count;
}

// Worked case: base "/a/b1/x" and target "/a/b2/y" match for 4 characters ("/a/b"), which is cut
// back to 3 ("/a/"). That part holds 2 separators and the base holds 3, so one "../" is added,
// giving "../b2/y".
void RelativePathFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring base = args.Text(0);
  const ustring target = args.Text(1);
  size_t common = 0;
  while (common < base.size() && common < target.size() &&
         SameInPath(base[common], target[common])) {
    ++common;
  }
  // The common part ends after a separator, so that a folder name is never cut in two
  // ("/a/b1/x" and "/a/b2/y" share "/a/", not "/a/b").
  while (common > 0 && !IsPathSeparator(base[common - 1])) --common;
  const size_t shared = CountSeparators(ustring_view(base).substr(0, common));
  const size_t all = CountSeparators(base);
  for (size_t k = shared; k < all; ++k) result += u"../";
  result += ustring_view(target).substr(common);
}

// Text that does not read as a number leaves the result empty. Text under 10 characters must round
// into a 32-bit integer, so "-1e300" still throws. Longer text must lie within the 64-bit signed
// range, and NaN fails both comparisons, so it throws as well.
void ByteSizeFunction(ustring& result, CallArguments& args) {
  const ustring value = FirstArgument(args);
  const auto number = ParseNumber(value);
  if (!number) return;
  const double rounded = RoundHalfEven(*number);
  if (value.size() < 10) {
    const auto small = ToInt32(rounded);
    if (!small) throw NumericOverflow{};
    result = ByteSizeText(*small);
    return;
  }
  if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18)) {
    throw NumericOverflow{};
  }
  result = ByteSizeText(static_cast<int64_t>(rounded));
}

// Function names map to their handlers here. ＥＵＣで開け and ＪＩＳで開け reach 開け through their forwarding
// handlers.
const FunctionRow kRows[] = {
    {u"開け", OpenFunction},
    {u"ファイル検索", FileSearchFunction},
    {u"フォルダ検索", FolderSearchFunction},
    {u"ドライブ検索", DriveSearchFunction},
    {u"ファイルサイズ", FileSizeFunction},
    {u"ファイル更新日", FileDateFunction},
    {u"ファイル属性", FileAttributeFunction},
    {u"フォルダだけ", FolderOnlyFunction},
    {u"名前だけ", NameOnlyFunction},
    {u"拡張子だけ", ExtensionOnlyFunction},
    {u"ＥＵＣで開け", OpenEucFunction},
    {u"ＪＩＳで開け", OpenJisFunction},
    {u"ファイル一覧", FileListFunction},
    {u"フォルダ一覧", FolderListFunction},
    {u"ドライブ一覧", DriveListFunction},
    {u"全ファイル一覧", AllFilesFunction},
    {u"全フォルダ一覧", AllFoldersFunction},
    {u"作業フォルダ", CurrentFolderFunction},
    {u"相対パス", RelativePathFunction},
    {u"ウィンドウズフォルダ", WindowsFolderFunction},
    {u"システムフォルダ", SystemFolderFunction},
    {u"テンポラリフォルダ", TemporaryFolderFunction},
    {u"デスクトップフォルダ", DesktopFolderFunction},
    {u"マイドキュメントフォルダ", DocumentsFolderFunction},
    {u"お気に入りフォルダ", FavouritesFolderFunction},
    {u"スタートメニューフォルダ", StartMenuFolderFunction},
    {u"プログラムフォルダ", ProgramsFolderFunction},
    {u"スタートアップフォルダ", StartupFolderFunction},
    {u"送るフォルダ", SendToFolderFunction},
    {u"ファイルサイズ形式", ByteSizeFunction},
    {u"プログラムファイルフォルダ", ProgramFilesFolderFunction},
};

}  // namespace

const std::span<const FunctionRow> kFileFunctionTable(kRows);

}  // namespace wagora
