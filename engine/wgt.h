// The engine object: one per process, holding the tables and the state of the running script.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/api.h"
#include "platform/window_system.h"
#include "prepare/records.h"
#include "values/cmd_data.h"
#include "values/variables.h"

namespace wagora {

enum RunStateValue : int32_t {
  kRunning = 0,
  kIdle = 1,
  kPaused = 2,
  kCancelled = 3,  // the user chose Cancel in an error box
};

class Wgt : public RunValues {
 public:
  explicit Wgt(platform::WindowSystem& ui);
  Wgt(const Wgt&) = delete;
  Wgt& operator=(const Wgt&) = delete;

  // Reads a script file and runs it; an unreadable file runs as an empty script.
  void RunFile(ustring fileName, bool preserve);
  // Prepares and runs a script text. `preserve` is true for a nested run.
  void Run(const ustring& program, const ustring& fileName, bool preserve);
  // Classifies one statement text and executes it; nothing is cached.
  void RunComnd(const ustring& text);

  platform::WindowSystem& Ui() { return ui_; }
  void SetTitle(ustring_view title);
  const ustring& Title() const { return title_; }

  // Run state.
  int32_t RunState = kIdle;
  int32_t RunMode = kRunModeRuntime;
  ustring ScriptPath;
  ustring StartupArguments;
  std::array<bool, 4> ProtectionFlags{};
  bool HostedMode = false;

  // Executor state.
  int32_t CurrentIndex = 0;
  int32_t CurrentUnit = 0;
  bool ExitProcedure = false;
  bool ExitLoop = false;
  bool ExitIf = false;
  bool JumpPending = false;
  // Set with JumpPending by 飛べ. A block, loop or branch whose statements do not hold the label
  // returns at once and leaves both set, so the jump lands at the level of the procedure body or
  // the top level: jumping back in front of a running loop then starts it afresh instead of
  // running it again inside itself, one level deeper on the stack at every jump.
  bool LabelJump = false;
  StatementRecord CurrentStatement;  // a copy, for messages and the protection question
  int32_t CallDepth = 0;             // nesting of procedure bodies, against runaway recursion

  ErrorInfoData ErrorInfo;
  // An error box was shown during the run: the run then ends with an exit status that says so.
  bool ErrorBoxShown = false;

  CommandTableType CommandTable;
  CommandTableType FunctionTable;
  CommandTableType SettingTable;
  CommandTableType ProcedureTable;

  // Plug-in classes registered under kind words (利用); renewed at every run.
  NameTable<ustring> CollPlugin;

  RunContext Context;

  // What the families close at the end of a run (the channel; windows, menus, plug-ins and media
  // as they arrive), installed by the host.
  std::vector<void (*)()> RunEndHooks;

 private:
  void ResetRuntime();
  void ReadProtectionSetting();
  void TearDown();

  platform::WindowSystem& ui_;
  ustring title_ = u"Wagora";
};

// The engine that runs the current script; every handler reaches it through here.
extern Wgt* currentEngine;
inline Wgt& Engine() {
  return *currentEngine;
}

}  // namespace wagora
