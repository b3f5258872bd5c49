// The statement executor: dispatch by kind, command lookup and the top-level loop.
#include "engine/executor.h"

#include "engine/binding.h"
#include "engine/errors.h"
#include "engine/procedures.h"
#include "engine/wgt.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/variables.h"

namespace wagora {

namespace {

// Calls a handler; whatever fails inside it stays inside it.
void CallHandler(CommandHandler handler, StatementRecord& record, Wgt& engine) {
  try {
    handler(record, engine.Context);
  } catch (...) {
    // A failing handler ends only its own statement; the script goes on with the next one.
  }
}

const xxCmdData* FindCommandInside(const CommandTableType& table, ustring_view verb) {
  const xxCmdData* found = nullptr;
  table.ForEach([&](const xxCmdData& entry) {
    if (!entry.Name.empty() && verb.find(entry.Name) != ustring_view::npos) {
      found = &entry;
      return true;
    }
    return false;
  });
  return found;
}

void ExecuteCommand(Wgt& engine, StatementRecord& record) {
  if (record.Handler) {
    CallHandler(record.Handler, record, engine);
    return;
  }
  engine.CurrentStatement = record;

  // An object name before "の" may address a plug-in object or the host; neither exists in a
  // plain run, so the verb is looked up as written.
  const xxCmdData* entry = engine.CommandTable.Find(record.Verb);
  if (!entry) {
    engine.LastResult.clear();
    if (CallProcedure(record.Text, {}, CallForm::kCommand, &record)) {
      record.Kind = kKindProcedureCall;
      return;
    }
    if (CallProcedure(record.Verb, record.Text, CallForm::kCommand, &record)) {
      record.Kind = kKindProcedureCallArgs;
      return;
    }
    engine.LastResult.clear();
    entry = FindCommandInside(engine.CommandTable, record.Verb);
  }
  if (entry) {
    if (entry->FuncPnt) record.Handler = entry->FuncPnt;
    BindParticles(record, entry->Joshi);
  }
  if (record.Handler) {
    CallHandler(record.Handler, record, engine);
    return;
  }
  if (record.Verb == u"\r") return;
  ShowNumberedError(1, kIconInformation, record.Verb.empty() ? record.Text : record.Verb);
}

void ExecuteChain(Wgt& engine, const StatementRecord& record) {
  ustring rest = record.Text;
  while (true) {
    const size_t stop = FindLastOutside(rest, u"。");
    if (stop == 0) {
      engine.RunComnd(rest);
      return;
    }
    // The head may itself hold "。": it runs as a chain of its own, left to right.
    const ustring head = rest.substr(0, stop - 1);
    if (head.find(u"なら") != ustring::npos) return;
    engine.RunComnd(head);
    rest = rest.substr(stop);
    if (engine.StopRequested || engine.ExitProcedure) return;
  }
}

}  // namespace

void Execute(Wgt& engine, StatementRecord& record) {
  if (record.Text.empty()) return;
  switch (record.Kind) {
    case kKindCommand:
      ExecuteCommand(engine, record);
      break;
    case kKindAssignVariable:
    case kKindAssignProperty: {
      // Object properties arrive with the window objects; until then the target is a variable.
      ustring value = record.Object;
      StoreVariable(record.Verb, Evaluate(value));
      break;
    }
    case kKindAssignSetting:
      if (record.Handler) CallHandler(record.Handler, record, engine);
      break;
    case kKindIf:
      // Conditions arrive with the control-flow commands.
      ShowNumberedError(1, kIconInformation, record.Text);
      break;
    case kKindChain:
      ExecuteChain(engine, record);
      break;
    case kKindProcedureCall:
      CallProcedure(record.Text, {}, CallForm::kCommand, &record);
      break;
    case kKindProcedureCallArgs:
      CallProcedure(record.Verb, record.Text, CallForm::kCommand, &record);
      break;
    default:
      break;  // headers, ends and labels do nothing when reached
  }
}

void RunTopLevel(Wgt& engine, std::vector<StatementRecord>& statements) {
  bool running = true;
  size_t i = 0;
  while (i < statements.size()) {
    engine.CurrentIndex = static_cast<int32_t>(i);
    StatementRecord& record = statements[i];
    if (record.Kind == kKindProcedureHeader) running = false;
    if (running) Execute(engine, record);
    // The record may be gone if the statement replaced this unit's statements; re-read by index.
    if (i < statements.size() && statements[i].Kind == kKindProcedureEnd) running = true;
    i = static_cast<size_t>(engine.CurrentIndex) + 1;
    if (engine.StopRequested) break;
  }
}

}  // namespace wagora
