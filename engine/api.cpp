// The engine API over the engine object of the run.
#include "engine/api.h"

#include "engine/procedures.h"
#include "engine/wgt.h"

namespace wagora {

platform::WindowSystem& Ui() {
  return Engine().Ui();
}

const ustring& Title() {
  return Engine().Title();
}

void SetTitle(ustring_view title) {
  Engine().SetTitle(title);
}

bool StopRequested() {
  return Engine().StopRequested;
}

void RequestStop() {
  Engine().StopRequested = true;
}

RunModeValue RunMode() {
  return static_cast<RunModeValue>(Engine().RunMode);
}

// Only the kPaused state counts as paused; any other run state reads as not paused.
bool RunPaused() {
  return Engine().RunState == kPaused;
}

// Passing false always writes kRunning, whatever state the run was in before.
void SetRunPaused(bool paused) {
  Engine().RunState = paused ? kPaused : kRunning;
}

const ustring& ScriptPath() {
  return Engine().ScriptPath;
}

const ustring& StartupArguments() {
  return Engine().StartupArguments;
}

void SetStartupArguments(ustring_view arguments) {
  Engine().StartupArguments = ustring(arguments);
}

const ErrorInfoData& LastError() {
  return Engine().ErrorInfo;
}

Variable& LastResult() {
  return Engine().LastResult;
}

const StatementRecord& CurrentStatement() {
  return Engine().CurrentStatement;
}

// The view is copied into an owned string before the engine runs it.
void RunStatement(ustring_view text) {
  Engine().RunComnd(ustring(text));
}

bool IsSettingName(ustring_view name) {
  return Engine().SettingTable.Contains(name);
}

bool RunProcedureAsCommandOf(ustring_view name, const StatementRecord& statement) {
  // CallProcedure takes a mutable record, so it gets a copy and the caller's statement stays
  // unchanged.
  StatementRecord record = statement;
  // The argument text is empty because the procedure takes its を argument from the statement
  // record.
  return CallProcedure(name, u"", CallForm::kCommand, &record);
}

}  // namespace wagora
