// The engine object: construction, the run of a script, the reset before it and the tear-down.
#include "engine/conditions.h"
#include "engine/errors.h"
#include "engine/event_pass.h"
#include "engine/executor.h"
#include "engine/flow_commands.h"
#include "engine/function_call.h"
#include "engine/procedures.h"
#include "engine/progress.h"
#include "engine/script_text.h"
#include "engine/wgt.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/settings_store.h"
#include "prepare/prepare.h"
#include "values/evaluate.h"
#include "values/nesting.h"
#include "values/profile_file.h"
#include "values/random.h"
#include "values/text_cache.h"
#include "values/variables.h"

namespace wagora {

// The engine that Engine() returns; the constructor sets it and every Run sets it again, so
// handlers reach whichever engine started a run last.
Wgt* currentEngine = nullptr;

// Installs the engine's presenter, setting table and callers as the hooks that the values code
// calls back through.
Wgt::Wgt(platform::WindowSystem& ui) : ui_(ui) {
  currentEngine = this;
  currentValues = this;
  SetErrorPresenter(PresentError);
  SetSettingTable(&SettingTable);
  SetFunctionCaller(CallFunction);
  SetProcedureCaller(
      [](ustring_view name, ustring_view arguments, ArgumentList* kept, ProcedureSite* site) {
        // Every procedure call coming through this hook takes the function form with no statement
        // record.
        return CallProcedure(name, arguments, CallForm::kFunction, nullptr, kept, site);
      });
  Context.Engine = this;
}

void Wgt::SetTitle(ustring_view title) {
  title_ = ustring(title);
  ui_.SetApplicationTitle(title_);
}

void Wgt::RunFile(ustring fileName, bool preserve) {
  // Strips one pair of enclosing double quotes, e.g. "\"a.wgs\"" becomes a.wgs; a single quote
  // character alone stays, since both ends must be quotes of a text at least two long.
  if (fileName.size() >= 2 && fileName.front() == u'"' && fileName.back() == u'"') {
    fileName = fileName.substr(1, fileName.size() - 2);
  }
  ScriptPath = fileName;
  // An unreadable file still runs as an empty program, so the reset and the end hooks of a fresh
  // run still happen.
  const ustring program = ReadScriptFile(fileName).value_or(ustring());
  Run(program, ScriptPath, preserve);
}

void Wgt::ReadProtectionSetting() {
  const ustring setting = platform::ReadAppSetting(u"Secure", u"Key").value_or(ustring());
  // A setting that does not decode only shows a message; the run goes on with whatever the flags
  // hold.
  if (!DecodeProtectionSetting(setting, ProtectionFlags)) {
    ShowCatalogueError(ErrorId::ProtectionSettingCorrupt, kIconInformation);
  }
}

void Wgt::ResetRuntime() {
  SetTitle(u"Wagora");
  ErrorInfo.ErrorMode = 0;
  ErrorInfo.Message.clear();
  ErrorInfo.Number = 0;
  ErrorInfo.Line = 0;
  ClearContextConstants();
  ResetVariables();
  ProcedureTable.Clear();
  ClearTextCaches();
  CollPlugin.Clear();
  ResetProgress();
  SetCurrentSettingsFile(u"");
  CurrentIndex = 0;
  CurrentUnit = 0;
  CallDepth = 0;
  SeedRandomFromClock();
  StopRequested = false;
  RunState = kRunning;
}

void Wgt::TearDown() {
  // Hooks run in the order the host installed them.
  for (const auto hook : RunEndHooks) hook();
}

void Wgt::Run(const ustring& program, const ustring& fileName, bool preserve) {
  currentEngine = this;
  currentValues = this;
  // A nested run keeps the outer run's error box mark, variables, procedures and units.
  if (!preserve) ErrorBoxShown = false;
  ReadProtectionSetting();
  if (!preserve) {
    MeasureStack();
    if (!fileName.empty()) {
      ScriptPath = fileName;
      const std::string native = platform::NativePath(fileName);
      const size_t slash = native.rfind('/');
      // The folder keeps its trailing slash: "/a/b/s.wgs" gives "/a/b/".
      if (slash != std::string::npos) platform::SetCurrentFolder(native.substr(0, slash + 1));
    }
    ResetRuntime();
    Context.Units.clear();
    Context.Units.emplace_back();
  }
  Context.Engine = this;
  ProgramUnit unit;
  unit.Statements = Prepare(program);
  // A script run inside another names its own file in error locations.
  if (preserve) {
    const size_t cut = fileName.find_last_of(u"/\\");
    // Only the last path part names the file, e.g. "dir\\sub.wgs" gives "sub.wgs".
    unit.SourceName = cut == ustring::npos ? fileName : fileName.substr(cut + 1);
  }
  // In hosted mode blocks are not analysed and procedures are not registered.
  if (!HostedMode) {
    AnalyseBlocks(unit);
    RegisterProcedures(unit, 0, ProcedureTable);
  }
  // Unit 0 is replaced in both fresh and nested runs.
  Context.Units[0] = std::move(unit);
  PendingEventPass(PassKind::kBusy);
  RunTopLevel(*this, Context.Units[0].Statements);
  if (preserve) {
    // A nested run clears its stop request so the outer script goes on; only a fresh run calls the
    // end hooks.
    StopRequested = false;
  } else {
    TearDown();
  }
  // A paused or cancelled state set during the run stays; only a still running state becomes idle.
  if (RunState == kRunning) RunState = kIdle;
  StartupArguments.clear();
}

void Wgt::RunComnd(const ustring& text) {
  // A single statement is classified and executed without preparation, block analysis or procedure
  // registration.
  StatementRecord record = Classify(text);
  Execute(*this, record);
}

}  // namespace wagora
