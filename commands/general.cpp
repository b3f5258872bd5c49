// General commands: 起動, 起動して待, 開始, 送信, 報告, 命令, 入力, 一時停止, and the settings
// タイトル, マウスカーソル, 作業フォルダ, 起動時設定.
#include "commands/general.h"

#include "base/resources.h"
#include "commands/channel.h"
#include "commands/key_notation.h"
#include "engine/api.h"
#include "media/mci_strings.h"
#include "media/media_state.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/process.h"

namespace wagora {

namespace {

constexpr int kProgramNames = 203;
constexpr int kCursorWords = 207;
constexpr int kLastCursorNumber = 15;
// Waiting for a started program looks at it this often.
constexpr int kWaitPollMs = 20;

HostCommandHandler hostCommand = nullptr;

// Raises the control interface's command event when a host listens.
void RaiseHostCommand(ustring_view name, ustring_view text) {
  if (hostCommand) hostCommand(name, text);
}

// Starts the program that a 起動 statement names; the process id on success.
std::optional<int64_t> StartFromStatement(StatementRecord& record) {
  if (!ConfirmProtected(kProtectSystem)) return std::nullopt;
  // A で argument would choose the window style (裏, 最小化, 最大化); a launcher on Linux cannot
  // choose how another program's window first appears, so the style is not read.
  const ustring commandLine = EvaluateWithConstants(kProgramNames, record.Object);
  std::vector<std::string> words = platform::SplitCommandLine(ToUtf8(commandLine));
  if (!words.empty()) {
    // A program name written as a literal (「メモ帳」) names the program as the bare word does.
    if (const ustring named = LookupResourceTable(kProgramNames, FromUtf8(words[0]));
        !named.empty()) {
      words[0] = ToUtf8(named);
    }
    words[0] = platform::SubstituteDesktopProgram(platform::NativePath(FromUtf8(words[0])));
  }
  const platform::StartResult started = platform::StartProgram(words);
  switch (started.failure) {
    case platform::StartFailure::kNone:
      LastResult().Set(IntToText(started.processId));
      return started.processId;
    case platform::StartFailure::kNotFound:
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, commandLine);
      break;
    case platform::StartFailure::kNotProgram:
      ShowCatalogueError(ErrorId::NotAnApplication, kIconError, commandLine);
      break;
    case platform::StartFailure::kOther:
      ShowCatalogueError(ErrorId::UnknownCause, kIconError, FromUtf8(started.description));
      break;
  }
  return std::nullopt;
}

void LaunchCommand(StatementRecord& record, RunContext&) {
  StartFromStatement(record);
}

// Waits for the program it started, and only for it: a failed start leaves an older process id
// in the last result, and waiting on that unrelated process could last for ever.
void LaunchAndWaitCommand(StatementRecord& record, RunContext&) {
  const auto processId = StartFromStatement(record);
  if (!processId) return;
  WaitUntil(PassKind::kWait, kWaitPollMs,
            [&] { return platform::ProcessExitCode(*processId).has_value(); });
}

// 通信を受信へ「名前」で開始.
void StartCommunicationCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"で"};
  BindExtraParticles(record, slots);
  if (WrittenWord(record.Object) != u"通信") return;
  const ustring channel = slots[0].empty() ? ustring() : EvaluateCopy(slots[0]);
  // The procedure is named as written; a name written in 「」 names the same procedure.
  StartChannel(StripEnclosing(record.Target, u'「', u'」'), channel);
}

void SendCommand(StatementRecord& record, RunContext&) {
  if (!ChannelEnabled()) {
    ShowCatalogueError(ErrorId::ChannelNotEnabled, kIconWarning);
    return;
  }
  SendChannelMessage(EvaluateCopy(record.Object));
}

void ReportCommand(StatementRecord& record, RunContext&) {
  if (RunMode() != kRunModeDebugger) return;
  RaiseHostCommand(u"報告", EvaluateCopy(record.Object));
}

void RawCommand(StatementRecord& record, RunContext&) {
  const ustring_view target = WrittenWord(record.Target);
  if (target == u"MCI" || target == u"ＭＣＩ") {
    const ustring command = EvaluateCopy(record.Object);
    LastResult().Set(media::SendMciWithAnswer(command));
  } else if (target == u"WGT" || target == u"ＷＧＴ") {
    RunStatement(EvaluateCopy(record.Object));
  }
}

// 「keys」を「program」へ入力.
void SendKeysCommand(StatementRecord& record, RunContext&) {
  const ustring keys = EvaluateCopy(record.Object);
  ustring problem;
  const auto strokes = ParseKeyNotation(keys, problem);
  if (!strokes) {
    ShowCatalogueError(ErrorId::UnknownCause, kIconError, problem);
    return;
  }
  // An empty list of strokes asks whether keys can be sent at all: without a desktop that takes
  // them nothing may be activated either.
  if (!Ui().SendKeys({})) {
    ShowCatalogueError(ErrorId::UnknownCause, kIconError,
                       u"この画面ではほかのプログラムへキーを送れません。");
    return;
  }
  if (!record.Target.empty()) {
    const ustring target = EvaluateCopy(record.Target);
    PendingEventPass(PassKind::kBusy);
    const auto number = ParseNumber(target);
    const int64_t processId =
        number && *number >= 1 && *number <= 2147483647.0 ? static_cast<int64_t>(*number) : 0;
    // Keys meant for one program must never go to whichever window happens to be in front.
    if (!Ui().ActivateWindow(processId ? ustring() : target, processId)) {
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, target);
      return;
    }
  }
  Ui().SendKeys(*strokes);
  PendingEventPass(PassKind::kBusy);
}

// 「プログラム」を一時停止 pauses the run for the debugger; any other 一時停止 pauses media or
// resumes them.
void PauseProgramCommand(StatementRecord& record, RunContext&) {
  if (WrittenWord(record.Object) != u"プログラム") {
    media::TogglePause();
    return;
  }
  if (RunMode() != kRunModeDebugger) return;
  RaiseHostCommand(u"報告", u"");
  if (RunPaused()) {
    SetRunPaused(false);
  } else {
    SetRunPaused(true);
    RaiseHostCommand(u"中断", u"");
  }
}

void TitleSetting(StatementRecord& record, RunContext&) {
  SetTitle(EvaluateCopy(record.Object));
}

// A pointer is a number, a word of the pointer table, or the file of a cursor picture.
void MouseCursorSetting(StatementRecord& record, RunContext&) {
  const ustring value = EvaluateCopy(record.Object);
  int number = -1;
  if (const auto parsed = ParseNumber(value)) {
    const auto rounded = ToInt32(RoundHalfEven(*parsed));
    if (rounded && *rounded >= 0 && *rounded <= kLastCursorNumber) number = *rounded;
  } else if (const long word = LookupResourceNumber(kCursorWords, value); word >= 0) {
    number = static_cast<int>(word);
  } else if (value.size() > 3) {
    if (!Ui().SetScreenCursor(platform::kCursorCustom, platform::NativePath(value))) {
      ShowCatalogueError(ErrorId::FileNotFound, kIconError, value);
    }
    return;
  }
  if (number < 0) {
    ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError, u"マウスカーソル");
    return;
  }
  Ui().SetScreenCursor(number, {});
}

void WorkFolderSetting(StatementRecord& record, RunContext&) {
  const ustring path = EvaluateCopy(record.Object);
  if (path.empty() || platform::SetCurrentFolder(platform::NativePath(path)) != 0) {
    ShowCatalogueError(ErrorId::FileNotFound, kIconError, path);
  }
}

void StartupSettingsSetting(StatementRecord& record, RunContext&) {
  if (RunMode() != kRunModeDebugger) return;
  SetStartupArguments(EvaluateCopy(record.Object));
}

const HandlerRow kCommands[] = {
    {u"起動", LaunchCommand},
    {u"起動して待", LaunchAndWaitCommand},
    {u"開始", StartCommunicationCommand},
    {u"送信", SendCommand},
    {u"報告", ReportCommand},
    {u"命令", RawCommand},
    {u"入力", SendKeysCommand},
    {u"一時停止", PauseProgramCommand},
};

const HandlerRow kSettings[] = {
    {u"タイトル", TitleSetting},
    {u"マウスカーソル", MouseCursorSetting},
    {u"作業フォルダ", WorkFolderSetting},
    {u"起動時設定", StartupSettingsSetting},
};

}  // namespace

void SetHostCommandHandler(HostCommandHandler handler) {
  hostCommand = handler;
}

const std::span<const HandlerRow> kGeneralCommandTable(kCommands);
const std::span<const HandlerRow> kGeneralSettingTable(kSettings);

}  // namespace wagora
