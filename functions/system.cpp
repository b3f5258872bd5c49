// System functions: message and input boxes, the run and its errors, the screen, mouse, keyboard
// and clipboard, the operating system and the desktop's programs and fonts.
#include "encoding/cp932.h"
#include "engine/api.h"
#include "functions/families.h"
#include "platform/date_time.h"
#include "platform/file_system.h"
#include "platform/fonts.h"
#include "platform/key_stroke.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/system_info.h"
#include "wagora_version.h"

namespace wagora {

namespace {

constexpr int kMessageBoxKinds = 201;

ustring JoinWithCommas(const std::vector<ustring>& items) {
  ustring joined;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += u',';
    joined += items[i];
  }
  return joined;
}

// 質問（prompt, kind, title）: the kind may combine the words of the message-box table.
void AskFunction(ustring& result, CallArguments& args) {
  const ustring title = args.Written(2).empty() ? Title() : args.Evaluate(2);
  const ustring prompt = args.Evaluate(0);
  const ustring& kindText = args.Written(1);
  int style = 0;
  if (!kindText.empty()) {
    ustring kind = EvaluateWithConstants(kMessageBoxKinds, kindText);
    // A kind written as a literal (「質問＋はいといいえ」) is a sum of the words once more.
    if (!ParseNumber(kind) && kind != kindText)
      kind = EvaluateWithConstants(kMessageBoxKinds, kind);
    style = ToInt32(RoundHalfEven(ToNumber(kind))).value_or(0);
  }
  result = IntToText(Ui().MessageBox(prompt, title, style));
}

// 入力（prompt, default, title）.
void InputFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring& title = args.Text(2).empty() ? Title() : args.Text(2);
  result = Ui().InputBox(args.Text(0), title, args.Text(1));
}

// "1.2." and the revision: the version the build declares, the same that --version prints.
void VersionFunction(ustring& result, CallArguments&) {
  result = FromUtf8(WAGORA_VERSION);
}

// The modification time of the runtime's own executable (of the packaged program when it is
// one).
void LastUpdatedFunction(ustring& result, CallArguments&) {
  const platform::PathStatus status = platform::StatusOf(platform::ExecutablePath());
  if (!status.exists) return;
  if (const auto moment = platform::FromUnixTime(status.modified)) {
    result = platform::DateText(*moment);
  }
}

// キー状態（key, modifiers）: a single character stands for the key of its code-page code.
void KeyStateFunction(ustring& result, CallArguments& args) {
  platform::WindowSystem& ui = Ui();
  args.EvaluateFirst(2);
  const ustring& key = args.Text(0);
  int virtualKey = 0;
  if (key.size() == 1 || key == kCRLF) {
    virtualKey = Cp932CodeOf(key[0]);
  } else {
    virtualKey = ToInt32(RoundHalfEven(ToNumber(key))).value_or(0);
  }
  bool down = ui.IsKeyDown(virtualKey);
  const ustring& modifiers = args.Text(1);
  size_t begin = 0;
  while (begin <= modifiers.size()) {
    size_t end = modifiers.find_first_of(u" 　", begin);
    if (end == ustring::npos) end = modifiers.size();
    const ustring_view word = ustring_view(modifiers).substr(begin, end - begin);
    if (word == u"コントロール") down = down && ui.IsKeyDown(platform::kKeyControl);
    if (word == u"シフト") down = down && ui.IsKeyDown(platform::kKeyShift);
    if (word == u"オルト") down = down && ui.IsKeyDown(platform::kKeyAlt);
    begin = end + 1;
  }
  result = down ? u"1" : u"0";
}

// The start-up arguments as file names: cut at blanks outside double quotes, each name without
// its enclosing quotes.
void SelectedFilesFunction(ustring& result, CallArguments&) {
  const ustring& line = StartupArguments();
  std::vector<ustring> names;
  ustring piece;
  bool quoted = false;
  auto finish = [&] {
    if (piece.size() >= 2 && piece.front() == u'"' && piece.back() == u'"') {
      piece = piece.substr(1, piece.size() - 2);
    }
    names.push_back(std::move(piece));
    piece.clear();
  };
  for (const char16_t c : line) {
    if (c == u'"') quoted = !quoted;
    if (c == u' ' && !quoted) {
      finish();
    } else {
      piece.push_back(c);
    }
  }
  finish();
  result = JoinCells(names, u",");
}

void RunModeFunction(ustring& result, CallArguments&) {
  switch (RunMode()) {
    case kRunModeHosted:
      result = u"WgtA";
      break;
    case kRunModeDebugger:
      result = u"エディタ";
      break;
    case kRunModeRuntime:
      result = u"Wgtファイル";
      break;
    case kRunModePackaged:
      result = u"実行ファイル";
      break;
    default:
      break;
  }
}

void TitleFunction(ustring& result, CallArguments&) {
  result = Title();
}
void PasteFunction(ustring& result, CallArguments&) {
  result = Ui().ClipboardText();
}

void ScreenWidthFunction(ustring& result, CallArguments&) {
  result = IntToText(Ui().ScreenSize().x);
}
void ScreenHeightFunction(ustring& result, CallArguments&) {
  result = IntToText(Ui().ScreenSize().y);
}
void ScreenMouseXFunction(ustring& result, CallArguments&) {
  result = IntToText(Ui().MousePosition().x);
}
void ScreenMouseYFunction(ustring& result, CallArguments&) {
  result = IntToText(Ui().MousePosition().y);
}

// Until windows keep pointers of their own, the current window's pointer is the screen's.
void MouseCursorFunction(ustring& result, CallArguments&) {
  result = IntToText(Ui().ScreenCursor());
}

// The folder of the running script, as an absolute path ending in "/".
void ScriptFolderFunction(ustring& result, CallArguments&) {
  std::string path = platform::NativePath(ScriptPath());
  if (path.empty() || path.front() != '/') path = platform::CanonicalPath(path);
  const size_t slash = path.rfind('/');
  result =
      FromUtf8(slash == std::string::npos ? platform::CurrentFolder() : path.substr(0, slash + 1));
}

void ScriptFileNameFunction(ustring& result, CallArguments&) {
  const ustring& path = ScriptPath();
  const size_t cut = path.find_last_of(u"/\\");
  result = cut == ustring::npos ? path : path.substr(cut + 1);
}

void SystemVersionFunction(ustring& result, CallArguments&) {
  const platform::SystemVersion version = platform::OperatingSystemVersion();
  result = IntToText(version.major) + u"." + IntToText(version.minor);
}

void SystemBuildFunction(ustring& result, CallArguments&) {
  result = IntToText(platform::OperatingSystemVersion().build & 0xFFFF);
}

// The version names belong to the two Windows families; this system is of neither.
void SystemKindFunction(ustring& result, CallArguments&) {
  result.clear();
}

void EnvironmentFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(1);
  if (args.Evaluated() == 0) return;
  result = platform::EnvironmentVariable(args.Text(0)).value_or(ustring());
}

void RunningFunction(ustring& result, CallArguments&) {
  result = platform::OtherInstanceRunning() ? u"1" : u"0";
}

void CommandLineFunction(ustring& result, CallArguments&) {
  result = StartupArguments();
}
void ErrorMessageFunction(ustring& result, CallArguments&) {
  result = LastError().Message;
}
void ErrorNumberFunction(ustring& result, CallArguments&) {
  result = IntToText(LastError().Number);
}
void ErrorFileFunction(ustring& result, CallArguments&) {
  result = LastError().File;
}
void ErrorLineFunction(ustring& result, CallArguments&) {
  result = IntToText(LastError().Line);
}

void ProgramListFunction(ustring& result, CallArguments&) {
  std::vector<ustring> titles = Ui().TopLevelWindowTitles();
  for (ustring& title : titles) title = EscapeCell(title);
  result = JoinWithCommas(titles);
}

void FontListFunction(ustring& result, CallArguments&) {
  result = JoinWithCommas(platform::FontFamilies());
}

void ActiveWindowFunction(ustring& result, CallArguments&) {
  result = Ui().ActiveWindowTitle();
  constexpr size_t kMaxTitle = 255;
  if (result.size() > kMaxTitle) result.resize(kMaxTitle);
}

const FunctionRow kRows[] = {
    {u"質問", AskFunction},
    {u"入力", InputFunction},
    {u"Wgtのバージョン", VersionFunction},
    {u"Wgtの最終更新日", LastUpdatedFunction},
    {u"キー状態", KeyStateFunction},
    {u"選択されたファイル", SelectedFilesFunction},
    {u"実行形式", RunModeFunction},
    {u"タイトル", TitleFunction},
    {u"貼り付け", PasteFunction},
    {u"画面の幅", ScreenWidthFunction},
    {u"画面の高さ", ScreenHeightFunction},
    {u"マウスカーソル", MouseCursorFunction},
    {u"ウィンドウズのバージョン", SystemVersionFunction},
    {u"ウィンドウズのビルド番号", SystemBuildFunction},
    {u"ウィンドウズの種類", SystemKindFunction},
    {u"環境変数", EnvironmentFunction},
    {u"起動中", RunningFunction},
    {u"コマンドライン", CommandLineFunction},
    {u"エラーメッセージ", ErrorMessageFunction},
    {u"エラー番号", ErrorNumberFunction},
    {u"エラーファイル", ErrorFileFunction},
    {u"エラー行", ErrorLineFunction},
    {u"画面のマウスの横", ScreenMouseXFunction},
    {u"画面のマウスの縦", ScreenMouseYFunction},
    {u"起動中プログラム一覧", ProgramListFunction},
    {u"フォント一覧", FontListFunction},
    {u"アクティブウィンドウの名前", ActiveWindowFunction},
    {u"今の位置", ScriptFolderFunction},
    {u"アプリのファイル名", ScriptFileNameFunction},
};

}  // namespace

const std::span<const FunctionRow> kSystemFunctionTable(kRows);

}  // namespace wagora
