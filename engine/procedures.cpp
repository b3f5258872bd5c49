// User procedure calls and the loop over a procedure body.
#include "engine/procedures.h"

#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/wgt.h"

namespace wagora {

void RunBody(const xxCmdData& procedure) {
  Wgt& engine = Engine();
  if (engine.CallDepth >= kMaxCallDepth) {
    ShowErrorNumbered(0,
                      u"手順の呼び出しが深すぎます（%"
                      u"1段）。\n手順が終わらずに自分自身を呼び続けていないか確認してください。",
                      kIconError, IntToText(kMaxCallDepth));
    engine.StopRequested = true;
    return;
  }
  const int32_t savedIndex = engine.CurrentIndex;
  const int32_t savedUnit = engine.CurrentUnit;
  const int16_t savedMode = engine.ErrorInfo.ErrorMode;
  ++engine.CallDepth;
  engine.CurrentUnit = procedure.Num;
  if (static_cast<size_t>(procedure.Num) < engine.Context.Units.size()) {
    auto& statements = engine.Context.Units[procedure.Num].Statements;
    size_t i = static_cast<size_t>(procedure.Body);
    while (!engine.StopRequested && !engine.ExitProcedure && i < statements.size() &&
           statements[i].Kind != kKindProcedureEnd) {
      engine.CurrentIndex = static_cast<int32_t>(i);
      Execute(engine, statements[i]);
      if (engine.JumpPending) {
        engine.JumpPending = false;
        i = static_cast<size_t>(engine.CurrentIndex);
      }
      ++i;
    }
  }
  --engine.CallDepth;
  engine.ExitProcedure = false;
  if (!engine.StopRequested) {
    engine.CurrentIndex = savedIndex;
    engine.CurrentUnit = savedUnit;
  }
  engine.ErrorInfo.ErrorMode = savedMode;
}

bool CallProcedure(ustring_view name, ustring_view arguments, CallForm form,
                   StatementRecord* record) {
  Wgt& engine = Engine();
  const xxCmdData* found = engine.ProcedureTable.Find(name);
  if (!found) return false;
  // The body may redefine procedures while it runs; keep the entry it started from.
  const xxCmdData procedure = *found;
  engine.LastResult.clear();
  RunBody(procedure);
  return true;
}

bool RunProcedureByName(ustring_view name) {
  Wgt& engine = Engine();
  const xxCmdData* found = engine.ProcedureTable.Find(name);
  if (!found) return false;
  const xxCmdData procedure = *found;
  RunBody(procedure);
  return true;
}

}  // namespace wagora
