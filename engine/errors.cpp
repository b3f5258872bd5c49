// Error reporting by error mode, the message table and the protection check.
#include "engine/errors.h"

#include <cerrno>
#include <cstring>

#include "base/resources.h"
#include "engine/procedures.h"
#include "engine/wgt.h"
#include "prepare/binding.h"

namespace wagora {

namespace {

// Keeps what follows the last '/' or '\', so "dir\a.txt" gives "a.txt". A path with neither is
// returned whole.
ustring FileNamePart(ustring_view path) {
  const size_t cut = path.find_last_of(u"/\\");
  return ustring(cut == ustring_view::npos ? path : path.substr(cut + 1));
}

// Removes each kParticleMark so the statement reads as written when shown to the user.
ustring WithoutMarks(ustring_view text) {
  ustring out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c != kParticleMark) out.push_back(c);
  }
  return out;
}
}  // namespace

// Shows a message of the catalogue by the error mode; installed as the presenter of every report.
int PresentError(int number, ustring_view text, int icon, ustring_view p1, ustring_view word,
                 int line) {
  Wgt& engine = Engine();
  // The number is recorded before the cancelled check returns. kKeepsLastNumber leaves the
  // previous number in place.
  if (number != kKeepsLastNumber) engine.ErrorInfo.Number = number;
  if (engine.RunState == kCancelled) return 0;
  // errno is saved on entry, before the string work below can change it, so %d shows the error
  // from the failing operation.
  const int savedErrno = errno;
  ustring message = ReplaceAll(text, u"\\n", kCRLF);
  if (message.find(u"%d") != ustring::npos) {
    message = ReplaceAll(message, u"%d", FromUtf8(std::strerror(savedErrno)));
  }
  message = ReplaceAll(message, u"%1", p1);
  ErrorInfoData& info = engine.ErrorInfo;
  info.Message = message;

  ustring shown = message;
  if (engine.RunMode != kRunModePackaged) {
    ustring location;
    // CurrentIndex counts from 0, so one is added to get the line number. With no valid unit, or a
    // unit without a source name, the script's own file name is shown.
    if (line == kCurrentLine) {
      info.Line = engine.CurrentIndex + 1;
      const bool validUnit = engine.CurrentUnit >= 0 &&
                             static_cast<size_t>(engine.CurrentUnit) < engine.Context.Units.size();
      info.File = validUnit ? engine.Context.Units[engine.CurrentUnit].SourceName : ustring();
      if (info.File.empty()) info.File = FileNamePart(engine.ScriptPath);
      location = info.File + u" " + IntToText(info.Line);
    } else {
      info.Line = line;
      location = IntToText(line);
    }
    shown += kCRLF;
    shown += u"［" + location + u"行目 エラー番号" + IntToText(info.Number) + u"］";
  }
  // The report is already recorded in ErrorInfo, but a run that has been asked to stop shows no
  // box.
  if (engine.RunState == kRunning && engine.StopRequested) return 0;

  int style = icon;
  switch (info.ErrorMode) {
    case 0:
      info.Word = word.empty() ? ustring(p1) : ustring(word);
      style |= platform::kButtonsOkCancel;
      break;
    case 1: {
      // Mode 3 is set while the error procedure runs, so an error inside it shows an OK-only box
      // instead of calling the procedure again. Mode 1 is restored afterwards.
      info.ErrorMode = 3;
      const ustring procedure = info.ErrorProcedure;
      CallProcedure(procedure, {}, CallForm::kCommand, nullptr);
      engine.ErrorInfo.ErrorMode = 1;
      return 0;
    }
    default:
      break;  // 2 and 3: OK only
  }
  engine.ErrorBoxShown = true;
  const int answer = engine.Ui().MessageBox(shown, engine.Title(), style);
  // Cancel stops the run and marks it cancelled, so every later report returns 0 at the RunState
  // check.
  if (answer == platform::kAnswerCancel) {
    engine.StopRequested = true;
    engine.RunState = kCancelled;
  }
  return answer;
}

// The first character is a parity digit. Each middle digit up to 3 sets that flag, and every
// middle digit is added to the sum; a non-digit repeats the previous digit. The last digit, minus
// 5, is then added. "1235" sets flags 2 and 3, sums 2+3+0=5, and 5%2 equals the parity 1, so it
// passes. An empty setting passes and sets no flags.
bool DecodeProtectionSetting(ustring_view setting, std::array<bool, 4>& flags) {
  auto digitOf = [](char16_t c, int fallback) {
    return c >= u'0' && c <= u'9' ? c - u'0' : fallback;
  };
  if (setting.empty()) return true;
  const int parity = digitOf(setting[0], 0);
  long sum = 0;
  int digit = 0;
  for (size_t i = 1; i + 1 < setting.size(); ++i) {
    digit = digitOf(setting[i], digit);
    if (digit <= 3) flags[digit] = true;
    sum += digit;
  }
  if (setting.size() >= 2) sum += digitOf(setting.back(), 0) - 5;
  return parity == sum % 2;
}

bool ConfirmProtected(int category) {
  Wgt& engine = Engine();
  // Flag 3 chooses between asking the user and refusing outright.
  if (category < 0 || category > 2 || !engine.ProtectionFlags[category]) return true;
  const ustring statement = WithoutMarks(engine.CurrentStatement.Text);
  if (engine.ProtectionFlags[3]) {
    const ustring question = u"次の命令を実行しますか？\rこの命令を実行しますか？\r" + statement;
    const int answer =
        engine.Ui().MessageBox(question, engine.Title(), platform::kButtonsYesNo | kIconWarning);
    return answer == platform::kAnswerYes;
  }
  ShowCatalogueError(ErrorId::ProtectedCommand, kIconError, statement);
  return false;
}

void ErrorSetting(StatementRecord& record, RunContext&) {
  ErrorInfoData& info = Engine().ErrorInfo;
  const ustring& value = record.Object;
  const ustring_view word = WrittenWord(value);
  if (word == u"表示") {
    info.ErrorMode = 0;
  } else if (word == u"続ける") {
    info.ErrorMode = 2;
  } else if (word == u"無視") {
    info.ErrorMode = 1;
  } else {
    // Any other word is taken as the name of the error procedure. 無視 also sets mode 1 but leaves
    // the procedure name as it was.
    info.ErrorProcedure = value;
    info.ErrorMode = 1;
  }
}

}  // namespace wagora
