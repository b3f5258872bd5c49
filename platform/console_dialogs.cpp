// The common dialogs as prompts on standard output answered by lines of standard input.
#include "platform/console_dialogs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/window_system.h"

namespace wagora::platform {
namespace {

namespace fs = std::filesystem;

// What a name is, following links; neither for a name that is not there.
fs::file_status StatusOf(const ustring& path) {
  // The error code keeps a failure from throwing, so a missing or unreadable name tests as neither
  // a folder nor existing.
  std::error_code error;
  return fs::status(fs::path(ToUtf8(path)), error);
}

ustring CurrentFolder() {
  std::error_code error;
  // If the current folder cannot be read, the text is empty and FullPath then starts the path at
  // "/".
  return FromUtf8(fs::current_path(error).string());
}

// Each part is trimmed, and empty parts are kept: "a| b||c" gives "a", "b", "" and "c", and empty
// text gives one empty part. At the last part `end` is npos, and substr takes the rest of the
// text.
std::vector<ustring> SplitAt(ustring_view text, char16_t separator) {
  std::vector<ustring> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(TrimBlanks(text.substr(start, end - start)));
    if (end == ustring_view::npos) return parts;
    start = end + 1;
  }
}

// A path as the dialog would give it: full, starting at `folder` when written relative.
ustring FullPath(ustring_view written, ustring_view folder) {
  // For example, "x.txt" in folder "/home/u" gives "/home/u/x.txt", while "/tmp/y" is returned as
  // written.
  if (!written.empty() && written.front() == u'/') return ustring(written);
  ustring base = folder.empty() ? CurrentFolder() : ustring(folder);
  if (base.empty() || base.back() != u'/') base.push_back(u'/');
  return base + ustring(written);
}

std::optional<double> NumberOf(ustring_view text) {
  const std::string bytes = ToUtf8(TrimBlanks(text));
  if (bytes.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(bytes.c_str(), &end);
  // strtod must use every byte after trimming, so "12pt" is no number, while "1e2" reads as 100.
  if (*end != '\0') return std::nullopt;
  return value;
}

// A colour answered as a decimal number or as &hRRGGBB.
std::optional<int> ColourOf(ustring_view text) {
  const std::string bytes = ToUtf8(TrimBlanks(text));
  char* end = nullptr;
  long value;
  // "&hFF0000" reads 16711680 and "255" reads 255. "&h" alone is too short for the hex branch, so
  // it is read as decimal and fails.
  if (bytes.size() > 2 && bytes[0] == '&' && (bytes[1] == 'h' || bytes[1] == 'H')) {
    value = std::strtol(bytes.c_str() + 2, &end, 16);
  } else {
    value = std::strtol(bytes.c_str(), &end, 10);
  }
  // For empty text, strtol stops at the terminator, so only the explicit empty test rejects it.
  if (bytes.empty() || *end != '\0' || value < 0 || value > 0xFFFFFF) return std::nullopt;
  return static_cast<int>(value);
}

// Whether a chosen file may be taken; tells why not, as the dialog would, when it may not.
bool AcceptFile(const FileDialogRequest& request, const ustring& path, ConsoleBoxes& console) {
  // The checks run in order: a folder is refused first, then the save and open rules, and the
  // overwrite question comes last.
  const fs::file_status status = StatusOf(path);
  if (fs::is_directory(status)) {
    console.MessageBox(path + u"\r\nはフォルダです。ファイルを選んでください。", kButtonsOk);
    return false;
  }
  // A new file can only be made in a folder that is there.
  const ustring folder = path.substr(0, path.rfind(u'/') + 1);
  if (request.save && !fs::is_directory(StatusOf(folder))) {
    console.MessageBox(folder + u"\r\nフォルダが見つかりません。", kButtonsOk);
    return false;
  }
  if (!request.save && request.mustExist && !fs::exists(status)) {
    console.MessageBox(path + u"\r\nファイルが見つかりません。ファイル名を確認してください。",
                       kButtonsOk);
    return false;
  }
  if (request.save && request.confirmOverwrite && fs::exists(status)) {
    // The Yes/No box reads its own answer line, and only Yes accepts the file.
    return console.MessageBox(path + u" は既に存在します。\r\n上書きしますか?",
                              kButtonsYesNo | kIconWarning) == kAnswerYes;
  }
  return true;
}

}  // namespace

ustring ConsoleDialogs::FileDialogTitle(const FileDialogRequest& request) {
  if (!request.title.empty()) return request.title;
  return request.save ? u"名前を付けて保存" : u"ファイルを開く";
}

DialogOutcome ConsoleDialogs::ChooseFiles(const FileDialogRequest& request,
                                          std::vector<ustring>& paths) {
  ustring answer;
  // The title is written only once; each retry reads a fresh line through ReadAnswer.
  if (!console_.Ask(FileDialogTitle(request), answer)) return DialogOutcome::kCancelled;
  while (true) {
    answer = TrimBlanks(answer);
    if (answer.empty()) return DialogOutcome::kCancelled;
    std::vector<ustring> chosen;
    bool accepted = true;
    // Without `multiple`, the whole answer, '|' included, is one path. Empty parts are skipped, so
    // "a||b" gives two files, and "|" gives none and reads another line with no message.
    for (const ustring& part : request.multiple ? SplitAt(answer, u'|') : std::vector{answer}) {
      if (part.empty()) continue;
      chosen.push_back(FullPath(part, request.folder));
      // The first file that is refused stops the loop, and `paths` is left untouched.
      if (!AcceptFile(request, chosen.back(), console_)) {
        accepted = false;
        break;
      }
    }
    if (accepted && !chosen.empty()) {
      paths = std::move(chosen);
      return DialogOutcome::kChosen;
    }
    if (!console_.ReadAnswer(answer)) return DialogOutcome::kCancelled;
  }
}

// The owner is not used at the console.
DialogOutcome ConsoleDialogs::ChooseFolder(WidgetId, ustring_view title, ustring_view start,
                                           ustring& path) {
  ustring answer;
  if (!console_.Ask(title, answer)) return DialogOutcome::kCancelled;
  while (true) {
    answer = TrimBlanks(answer);
    if (answer.empty()) return DialogOutcome::kCancelled;
    const ustring full = FullPath(answer, start);
    if (fs::is_directory(StatusOf(full))) {
      path = full;
      return DialogOutcome::kChosen;
    }
    console_.MessageBox(full + u"\r\nフォルダが見つかりません。", kButtonsOk);
    if (!console_.ReadAnswer(answer)) return DialogOutcome::kCancelled;
  }
}

DialogOutcome ConsoleDialogs::ChooseColour(ColourDialogRequest& request) {
  ustring answer;
  if (!console_.Ask(kColourTitle, answer)) return DialogOutcome::kCancelled;
  while (true) {
    // A blank line cancels. A line that is no colour is explained and read again.
    if (TrimBlanks(answer).empty()) return DialogOutcome::kCancelled;
    if (const std::optional<int> colour = ColourOf(answer)) {
      request.colour = *colour;
      return DialogOutcome::kChosen;
    }
    console_.MessageBox(u"色は数（&hRRGGBB）で答えてください。", kButtonsOk);
    if (!console_.ReadAnswer(answer)) return DialogOutcome::kCancelled;
  }
}

DialogOutcome ConsoleDialogs::ChooseFont(FontDialogRequest& request) {
  ustring answer;
  if (!console_.Ask(kFontTitle, answer)) return DialogOutcome::kCancelled;
  while (true) {
    // SplitAt always returns at least one part, so parts[0] exists, and it is empty for a blank
    // answer.
    const std::vector<ustring> parts = SplitAt(answer, u',');
    if (parts[0].empty()) return DialogOutcome::kCancelled;
    // The font starts from the request, so the size is kept unless one is given. The styles are
    // reset, so only those listed are set.
    FontChoice font = request.font;
    font.name = parts[0];
    font.bold = font.italic = font.underline = font.strikethrough = false;
    bool valid = true;
    for (size_t i = 1; i < parts.size() && valid; ++i) {
      const ustring& part = parts[i];
      if (part == u"太字") {
        font.bold = true;
      } else if (part == u"斜体") {
        font.italic = true;
      } else if (part == u"下線") {
        font.underline = true;
      } else if (part == u"取り消し線") {
        font.strikethrough = true;
      } else if (const std::optional<double> size = NumberOf(part); i == 1 && size && *size > 0) {
        font.size = *size;
      } else {
        valid = false;
      }
    }
    if (valid) {
      request.font = std::move(font);
      return DialogOutcome::kChosen;
    }
    console_.MessageBox(u"フォントは「名前,サイズ」で答えてください。", kButtonsOk);
    if (!console_.ReadAnswer(answer)) return DialogOutcome::kCancelled;
  }
}

DialogOutcome ConsoleDialogs::SetUpPage(PageSetupRequest& request) {
  ustring answer;
  if (!console_.Ask(kPageSetupTitle, answer)) return DialogOutcome::kCancelled;
  while (true) {
    if (TrimBlanks(answer).empty()) return DialogOutcome::kChosen;
    const std::vector<ustring> parts = SplitAt(answer, u',');
    std::array<int, 4> margins{};
    // Every margin must be in [0, 1000) and is rounded to whole millimetres: "10.4,20,15.5,0"
    // gives 10, 20, 16 and 0.
    bool valid = parts.size() == 4 || parts.size() == 5;
    for (size_t i = 0; i < 4 && valid; ++i) {
      const std::optional<double> value = NumberOf(parts[i]);
      valid = value && *value >= 0 && *value < 1000;
      if (valid) margins[i] = static_cast<int>(*value + 0.5);
    }
    if (valid && parts.size() == 5) valid = parts[4] == u"横" || parts[4] == u"縦";
    if (valid) {
      request.margins = margins;
      // The orientation changes only when a fifth part is given.
      if (parts.size() == 5) request.landscape = parts[4] == u"横";
      return DialogOutcome::kChosen;
    }
    console_.MessageBox(u"余白は「左,上,右,下」のミリ数で答えてください。", kButtonsOk);
    if (!console_.ReadAnswer(answer)) return DialogOutcome::kCancelled;
  }
}

void ConsoleDialogs::RunFind(const FindDialogRequest& request, FindListener& listener) {
  ustring answer;
  if (!console_.Ask(FindDialogTitle(request.replace), answer)) return;
  while (true) {
    const ustring button = TrimBlanks(answer);
    // Buttons 2 and 3 exist only in the replace dialog, so in the find dialog "2" closes it. After
    // each press the next line is read, until a line that is no button or the end of input.
    if (button == u"1") {
      listener.OnFind(FindAction::kFindNext, request.state);
    } else if (request.replace && button == u"2") {
      listener.OnFind(FindAction::kReplace, request.state);
    } else if (request.replace && button == u"3") {
      listener.OnFind(FindAction::kReplaceAll, request.state);
    } else {
      return;
    }
    if (!console_.ReadAnswer(answer)) return;
  }
}

CommonDialogs& WindowSystem::Dialogs() {
  // Window systems made for tests and tools ask at the process's own console.
  static ConsoleBoxes console(stdin, stdout);
  static ConsoleDialogs dialogs(console);
  return dialogs;
}

}  // namespace wagora::platform
