// The engine as the families see it. Commands, functions and the layers of windows, media and
// dialogs include this header and nothing else of engine/, prepare/ and values/: the build gives
// them no other header of those folders than this one and the value-level headers it includes.
// What the engine keeps (its object, its tables, the executor) stays behind it.
#pragma once

#include <cstdint>

#include "base/error_report.h"
#include "base/text.h"
#include "engine/call_arguments.h"
#include "engine/event_pass.h"
#include "platform/window_system.h"
#include "prepare/binding.h"
#include "prepare/records.h"
#include "values/array_cells.h"
#include "values/brackets.h"
#include "values/cmd_data.h"
#include "values/evaluate.h"
#include "values/number.h"
#include "values/profile_file.h"
#include "values/random.h"
#include "values/sort_orders.h"
#include "values/tables.h"
#include "values/variables.h"

namespace wagora {

// ---- The run

// The window system of the run: boxes, the screen, the clipboard, the keyboard, other windows.
platform::WindowSystem& Ui();

// The caption of message and input boxes (タイトル).
const ustring& Title();
void SetTitle(ustring_view title);

// Whether the run is stopping (終わり, Cancel in an error box, a fatal report): loops and waits of
// handlers end when it is set.
bool StopRequested();
void RequestStop();

enum RunModeValue : int32_t {
  kRunModeHosted = 0,
  kRunModeDebugger = 1,
  kRunModeRuntime = 2,
  kRunModePackaged = 3,  // no location in error messages
};
RunModeValue RunMode();

// A run under a debugger can be paused and resumed by the script.
bool RunPaused();
void SetRunPaused(bool paused);

// The script's file and the arguments it was started with.
const ustring& ScriptPath();
const ustring& StartupArguments();
void SetStartupArguments(ustring_view arguments);

// What the last error was and how errors are handled.
struct ErrorInfoData {
  ustring Message;         // the last message, substituted, without its location
  int32_t Number = 0;      // the last error number
  int16_t ErrorMode = 0;   // 0 show, 1 handler procedure (or ignore), 2 continue, 3 handler running
  ustring ErrorProcedure;  // the script's error procedure
  ustring Word;            // the text the error was about
  int32_t Line = 0;
  ustring File;
};
const ErrorInfoData& LastError();

// それ: the result of the last command or procedure.
Variable& LastResult();

// The statement running now (a copy), for handlers that run a procedure in its place.
const StatementRecord& CurrentStatement();

// Classifies one statement text and runs it; nothing is cached.
void RunStatement(ustring_view text);

// Whether a name is a setting (an assignment to it runs the setting's handler).
bool IsSettingName(ustring_view name);

// Runs the script's procedure `name` without arguments (events, the channel's receiver); false
// when there is none.
bool RunProcedureByName(ustring_view name);
// Runs it as the command of `statement` would be run: its を argument comes from that statement.
bool RunProcedureAsCommandOf(ustring_view name, const StatementRecord& statement);

// ---- Objects

// Writes an object's property for the statement ボタン1の名前は「OK」: false when `path` names no
// object, and the statement then assigns a variable of that name. The object layer installs it.
using PropertyWriter = bool (*)(ustring_view path, const ustring& rawValue);
void SetPropertyWriter(PropertyWriter writer);

// Commands of plug-in objects (メール1の送信): the executor offers a statement whose head may
// name such an object to the object layer before it looks the verb up. `anyObject` answers
// whether any object that could take commands exists; until one does, the executor does not even
// split the head off. `run` answers for the head, the verb (after its "の" when the object was
// written in it) and the argument.
enum class ObjectCommandAnswer {
  kNoObject,    // the head names no such object: the statement goes on as written
  kDone,        // the object ran the command
  kNotHandled,  // the object does not know the verb: the statement goes on with that verb
};
struct ObjectCommandHooks {
  bool (*anyObject)() = nullptr;
  ObjectCommandAnswer (*run)(ustring_view head, ustring_view verb, ustring_view argument) = nullptr;
};
void SetObjectCommandHooks(ObjectCommandHooks hooks);

// ---- Repeat playback

// While a medium plays over and over, the media layer installs a check that restarts it when it
// has ended; the executor runs it before every statement and 待機 at every turn. Null turns it
// off, so that runs without repeat playback pay one test of a pointer per statement.
void SetRepeatPlaybackCheck(void (*check)());

// ---- Events: PendingEventPass and WaitUntil (engine/event_pass.h) are part of this API.

// ---- Calculation

// The value of an arithmetic expression as 計算 reads it.
double Calculate(ustring_view text);

// ---- Conditions, as もし compares

enum ConditionMode {
  kEqual = 0,
  kNotEqual = 1,
  kGreater = 2,
  kLess = 3,
  kGreaterOrEqual = 4,
  kLessOrEqual = 5,
  kRange = 6,
  kEitherOf = 7,
  kExists = 10,
  kUpperCase = 11,
  kLowerCase = 12,
  kHiragana = 13,
  kKatakana = 14,
  kHalfWidth = 15,
  kFullWidth = 16,
  kNumber = 17,
  kNotNumber = 18,
  kPattern = 19,
  kObjectExists = 20,
  kFile = 101,
  kFolder = 102,
};
bool EvaluateCompoundCondition(ustring_view text, int mode, bool anyOf);
bool EvaluateCondition(int mode, ustring_view text);

// ---- Long operations

// Reports item `done` of `total` of a long operation to the script's progress procedure, when it
// set one (ProgressReportsOn).
void ReportProgress(double done, double total);
bool ProgressReportsOn();

// ---- Protection of the computer

// Protection categories of commands that change the computer.
enum ProtectionCategory {
  kProtectRegistry = 0,
  kProtectFiles = 1,
  kProtectSystem = 2,
  kProtectExternal = 3,  // never refused
};

// Whether a guarded command may run; asks or refuses as the protection setting says.
bool ConfirmProtected(int category);

}  // namespace wagora
