// File commands that write and open: 保存, 追加保存, 開け, the clipboard form of コピー,
// ファイル属性変更; the family's table.
#include "commands/files.h"

#include <cerrno>

#include "commands/files_common.h"
#include "commands/files_shell.h"
#include "encoding/cp932.h"
#include "engine/api.h"
#include "platform/desktop.h"
#include "platform/file_system.h"
#include "platform/os.h"

namespace wagora {

namespace {

// Passed to EvaluateWithConstants to pick the constant set in which the attribute argument of
// ファイル属性変更 is evaluated.
constexpr int kAttributeWords = 204;
// The UTF-8 byte-order mark; InsertAtLine writes a file back as UTF-8 only when its bytes start
// with it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Null until SetPictureSaver installs one; while it is null, 保存 saves text.
PictureSaver pictureSaver = nullptr;

// Case-insensitive test for a ".csv" suffix; paths shorter than four characters never match.
bool EndsWithCsv(ustring_view path) {
  return path.size() >= 4 && EqualsIgnoreCase(path.substr(path.size() - 4), u".csv");
}

// The bytes of a byte list for the バイナリ forms; a bad list is reported and gives nothing.
std::optional<std::string> ByteListOrReport(ustring_view text) {
  // ByteListBytes sets `badCell` only for a cell that is not a number; any other failure is a
  // value outside 0 to 255, such as 256, which gets the range message instead.
  bool badCell = false;
  auto bytes = ByteListBytes(text, badCell);
  if (bytes) return bytes;
  if (badCell) {
    ShowCatalogueError(ErrorId::InvalidByteList, kIconInformation);
  } else {
    ShowCatalogueError(ErrorId::CannotSave, kIconError, u"バイナリ配列の値は0から255までです。");
  }
  return std::nullopt;
}

void WriteOrReport(ustring_view path, std::string_view bytes) {
  // WriteWholeFile answers zero on success and an error code otherwise, which ReportWriteFailure
  // turns into a message.
  if (const int error = platform::WriteWholeFile(platform::NativePath(path), bytes)) {
    ReportWriteFailure(error, path);
  }
}

// Confirms file access, then reads the で particle as an encoding word. The picture saver gets the
// raw, unevaluated を and へ texts, and when it takes them nothing else is evaluated. Otherwise the
// text and the path are evaluated, a table bound for a .csv path becomes CSV, and with no encoding
// word the text is written in code page 932.
void SaveCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  const ustring& encoding = slots[0];
  if (pictureSaver && pictureSaver(record.Object, record.Target)) return;
  ustring text = EvaluateCopy(record.Object);
  const ustring path = EvaluateCopy(record.Target);
  // The CSV conversion happens before the encoding is chosen, so it applies to the バイナリ form as
  // well.
  if (EndsWithCsv(path)) text = TableToCsv(text);
  if (encoding.empty()) {
    WriteOrReport(path, EncodeCp932(text));
    return;
  }
  // Upper-cased and widened, so "utf8" and "ＵＴＦ８" both become "ＵＴＦ８".
  const ustring word = EncodingWordOf(WrittenWord(encoding));
  if (word == u"ＥＵＣ" || word == u"ＪＩＳ" || word == u"ＵＴＦ８") {
    const int code = word == u"ＥＵＣ"   ? kEncodedEuc
                     : word == u"ＪＩＳ" ? kEncodedJis
                                         : kEncodedUtf8;
    if (const int error = WriteEncodedFile(text, code, path)) ReportWriteFailure(error, path);
  } else if (word == u"バイナリ") {
    if (const auto bytes = ByteListOrReport(text)) WriteOrReport(path, *bytes);
  } else {
    // Writing nothing without a word would pass for a successful save.
    ShowCatalogueError(ErrorId::UnknownSaveEncoding, kIconWarning, WrittenWord(encoding));
  }
}

// The four cell escapes undone, for a table appended to a CSV file.
ustring UnescapeForCsv(ustring_view text) {
  // Turns the cell escapes back into their characters, so "a{**}b" becomes "a,b" and "{*n}" a CR
  // LF pair.
  ustring out = ReplaceAll(text, u"{//}", u"、");
  out = ReplaceAll(out, u"{**}", u",");
  out = ReplaceAll(out, u"{*/}", u"，");
  return ReplaceAll(out, u"{*n}", kCRLF);
}

// Inserts the text after line n of the file (or at its end), keeping the file's encoding: code
// page 932, or UTF-8 when the file starts with a byte-order mark.
void InsertAtLine(ustring_view path, const ustring& text, int32_t n, bool noBreak) {
  const std::string native = platform::NativePath(path);
  std::string bytes;
  const int error = platform::ReadWholeFile(native, bytes, kMaxTextFileBytes);
  if (error != 0 && error != ENOENT) {
    ReportWriteFailure(error, path);
    return;
  }
  // The mark is checked on the raw bytes so that the rewrite keeps the file's encoding.
  const bool utf8 = bytes.starts_with(kUtf8Mark);
  const ustring content = DecodeTextFile(bytes);
  const ustring_view separator = noBreak ? ustring_view() : kCRLF;
  ustring joined;
  if (content.empty()) {
    joined = text + ustring(separator);
  } else {
    std::vector<ustring> lines = SplitLines(content);
    if (static_cast<size_t>(n) > lines.size()) {
      // Past the last line the text always starts a new line, even with `noBreak`.
      lines.back() += kCRLF;
      lines.back() += text;
    } else {
      lines[n - 1] += separator;
      lines[n - 1] += text;
    }
    joined.reserve(content.size() + text.size() + 4);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) joined += kCRLF;
      joined += lines[i];
    }
  }
  // One trailing CR LF is dropped, so an empty or missing file given "x" is written as "x" with no
  // line break.
  if (EndsWith(joined, kCRLF)) joined.resize(joined.size() - 2);
  WriteOrReport(path, utf8 ? std::string(kUtf8Mark) + ToUtf8(joined) : EncodeCp932(joined));
}

// When the position has no "行目", the text goes to the end of the file: as bytes for バイナリ,
// otherwise in code page 932 followed by CR LF unless the mode is 改行しない. Plain appends use code
// page 932 whatever the file's encoding; only inserting at a line keeps a UTF-8 file UTF-8. The
// mode word is compared as written, without EncodingWordOf.
void AppendSaveCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  const ustring_view mode = WrittenWord(slots[0]);
  ustring text = EvaluateCopy(record.Object);
  // 「a.txt」の２行目: the file and the position are cut at the first "の" outside brackets.
  const ustring& target = record.Target;
  ustring fileText = target;
  ustring position;
  const BracketMap brackets(target, u"「（", u"」）");
  // Without such a "の", the whole target names the file and the position stays empty, so the text
  // is appended.
  for (size_t i = 0; i < target.size(); ++i) {
    if (target[i] == u'の' && !brackets.Inside(i + 1)) {
      fileText = target.substr(0, i);
      position = target.substr(i + 1);
      break;
    }
  }
  const ustring path = EvaluateCopy(fileText);
  if (EndsWithCsv(path)) text = UnescapeForCsv(text);
  if (position.find(u"行目") == ustring::npos) {
    std::string bytes;
    if (mode == u"バイナリ") {
      const auto list = ByteListOrReport(text);
      if (!list) return;
      bytes = *list;
    } else {
      bytes = EncodeCp932(mode == u"改行しない" ? text : text + ustring(kCRLF));
    }
    if (const int error = platform::AppendToFile(platform::NativePath(path), bytes)) {
      ReportWriteFailure(error, path);
    }
    return;
  }
  // The last two characters, "行目", are dropped and the rest is evaluated as the line number, so
  // "3行目" gives 3.
  const auto number =
      ParseNumber(EvaluateCopy(ustring_view(position).substr(0, position.size() - 2)));
  const auto line = number ? ToInt32(*number) : std::nullopt;
  // A position that is not a number, does not fit in 32 bits, or is below 1 is reported as no such
  // row, and nothing is written.
  if (!line || *line < 1) {
    ShowCatalogueError(ErrorId::NoSuchRow, kIconWarning, u"");
    return;
  }
  InsertAtLine(path, text, *line, mode == u"改行しない");
}

void OpenCommand(StatementRecord& record, RunContext&) {
  if (!ConfirmProtected(kProtectFiles)) return;
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  // A verb ("Open", "Edit", "Print"...) is still evaluated, for what it may run, but the desktop
  // opens every document the one way its default application does.
  if (!slots[0].empty()) EvaluateCopy(slots[0]);
  const ustring file = EvaluateCopy(record.Object);
  ustring failure;
  // OpenWithDefaultApplication fills `failure` with the text shown for kFailed; a missing file is
  // reported with its name.
  switch (platform::OpenWithDefaultApplication(file, failure)) {
    case platform::OpenOutcome::kOpened:
      break;
    case platform::OpenOutcome::kNotFound:
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, file);
      break;
    case platform::OpenOutcome::kFailed:
      ShowCatalogueError(ErrorId::UnknownCause, kIconError, failure);
      break;
  }
}

void CopyCommand(StatementRecord& record, RunContext&) {
  // With no へ target, the evaluated text goes to the clipboard and no file is touched.
  if (record.Target.empty()) {
    Ui().SetClipboardText(EvaluateCopy(record.Object));
    return;
  }
  ShellFileOperation(record, ShellOperation::kCopy);
}

void MoveCommand(StatementRecord& record, RunContext&) {
  ShellFileOperation(record, ShellOperation::kMove);
}

void RenameCommand(StatementRecord& record, RunContext&) {
  ShellFileOperation(record, ShellOperation::kRename);
}

// A target of literally "0" skips evaluation and clears read-only. Otherwise the target is
// evaluated with the attribute constants, and a non-number, a value ToInt16 rejects, or -1 is
// reported as unspecified. Only bit 1 counts: 1 or 3 set read-only, 2 clears it.
void SetAttributesCommand(StatementRecord& record, RunContext&) {
  int attributes = 0;
  if (record.Target != u"0") {
    const auto number = ParseNumber(EvaluateWithConstants(kAttributeWords, record.Target));
    const auto value = number ? ToInt16(*number) : std::nullopt;
    if (!value || *value == -1) {
      ShowCatalogueError(ErrorId::NotSpecified, kIconWarning, u"取得したい属性");
      return;
    }
    attributes = *value;
  }
  const ustring file = EvaluateCopy(record.Object);
  const std::string native = platform::NativePath(file);
  const platform::PathStatus status = platform::StatusOf(native);
  if (!status.exists) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, file);
    return;
  }
  // Only read-only can be set: hidden follows the name, system and archive do not exist here.
  const bool readOnly = (attributes & 1) != 0;
  // Nothing is written when the file is already in the wanted state.
  if (status.readOnly == readOnly) return;
  if (const int error = platform::SetReadOnly(native, readOnly)) ReportWriteFailure(error, file);
}

// Maps each command word to its handler; kFileCommandTable exposes this array.
const HandlerRow kRows[] = {
    {u"保存", SaveCommand},           {u"追加保存", AppendSaveCommand},
    {u"開け", OpenCommand},           {u"コピー", CopyCommand},
    {u"移動", MoveCommand},           {u"変更", RenameCommand},
    {u"削除", DeleteCommand},         {u"ファイル属性変更", SetAttributesCommand},
    {u"バックアップ", BackupCommand},
};

}  // namespace

// Replaces any earlier saver; passing null makes 保存 save text only.
void SetPictureSaver(PictureSaver saver) {
  pictureSaver = saver;
}

// A span over the file-scope array, valid for the whole run of the program.
const std::span<const HandlerRow> kFileCommandTable(kRows);

}  // namespace wagora
