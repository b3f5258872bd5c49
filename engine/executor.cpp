// The statement executor: dispatch by kind, command lookup and the top-level loop.
#include "engine/executor.h"

#include "engine/conditions.h"
#include "engine/errors.h"
#include "engine/procedures.h"
#include "engine/wgt.h"
#include "prepare/binding.h"
#include "prepare/prepare.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/nesting.h"
#include "values/variables.h"

namespace wagora {

namespace {

PropertyWriter propertyWriter = nullptr;
ObjectCommandHooks objectCommands;
void (*repeatPlaybackCheck)() = nullptr;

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

// The head of "object name の command word", offered to the object it names. True when the
// object ran the command; when it does not know the verb, a verb written with the object's name
// keeps only the part after "の".
bool RunObjectCommand(StatementRecord& record) {
  ustring_view head;
  ustring_view argument;
  ustring_view verb = record.Verb;
  bool inVerb = false;
  if (const size_t at = FindNextOutside(record.Verb, u"の", 1)) {
    head = ustring_view(record.Verb).substr(0, at - 1);
    verb = ustring_view(record.Verb).substr(at);
    argument = record.Object;
    inVerb = true;
  } else if (const size_t inText = FindNextOutside(record.Text, u"の", 1)) {
    head = ustring_view(record.Text).substr(0, inText - 1);
    if (head.size() + 1 < record.Object.size())
      argument = ustring_view(record.Object).substr(head.size() + 1);
  } else {
    head = record.Object;
  }
  if (head.empty()) return false;
  switch (objectCommands.run(head, verb, argument)) {
    case ObjectCommandAnswer::kNoObject:
      return false;
    case ObjectCommandAnswer::kDone:
      return true;
    case ObjectCommandAnswer::kNotHandled:
      if (inVerb) record.Verb = ustring(verb);
      return false;
  }
  return false;
}

void ExecuteCommand(Wgt& engine, StatementRecord& record) {
  if (record.Handler) {
    CallHandler(record.Handler, record, engine);
    return;
  }
  engine.CurrentStatement = record;

  // An object name before "の" may address a plug-in object; while none exists the verb is looked
  // up as written at no cost.
  if (objectCommands.anyObject && objectCommands.anyObject() && RunObjectCommand(record)) return;
  const xxCmdData* entry = engine.CommandTable.Find(record.Verb);
  if (!entry) {
    engine.LastResult.Clear();
    if (CallProcedure(record.Text, {}, CallForm::kCommand, &record)) {
      record.Kind = kKindProcedureCall;
      return;
    }
    if (CallProcedure(record.Verb, record.Text, CallForm::kCommand, &record)) {
      record.Kind = kKindProcedureCallArgs;
      return;
    }
    engine.LastResult.Clear();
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
  ShowCatalogueError(ErrorId::UnknownCommand, kIconInformation,
                     record.Verb.empty() ? record.Text : record.Verb);
}

// Runs the parts of a chain left to right. A condition may only stand in the last part: when the
// text before the last "。" holds なら, nothing runs.
void RunChainText(Wgt& engine, const ustring& text);

// Whether a statement text is classified by something other than its "。" (headers, ends, labels,
// conditions), which takes precedence over the chain.
bool ClassifiedBeforeChain(ustring_view head) {
  return head.empty() || StartsWith(head, u"手順は　") || head == u"終わり" ||
         head.back() == u'：' || StartsWith(head, u"もし　") || StartsWith(head, u"もし ") ||
         StartsWith(head, u"もし、");
}

// The head before a chain's last "。" is itself run as a statement, so a chain of n parts would
// nest n calls deep and rescan the line n times. The heads are unwound here instead, with one
// bracket table for the line, keeping the order of the parts and the checks between them.
void ExecuteChain(Wgt& engine, const ustring& text) {
  const SliceBrackets brackets(text, u"（(［「", u"）)］」");
  size_t length = text.size();  // the statement being taken apart is text[0, length)
  size_t searchFrom = length;   // the last "。" of a head lies before the one that cut it
  std::vector<std::pair<size_t, size_t>> rests;
  while (true) {
    size_t stop = 0;
    for (size_t k = searchFrom; k > 0; --k) {
      if (text[k - 1] == u'。' && !brackets.Inside(0, length, k)) {
        stop = k;
        break;
      }
    }
    const ustring_view statement = ustring_view(text).substr(0, length);
    if (stop == 0) {
      engine.RunComnd(ustring(statement));
      break;
    }
    const ustring_view head = statement.substr(0, stop - 1);
    if (rests.empty() && head.find(u"なら") != ustring_view::npos) return;
    rests.emplace_back(stop, length);
    if (ClassifiedBeforeChain(head)) {
      engine.RunComnd(ustring(head));
      break;
    }
    length = stop - 1;
    searchFrom = length;
  }
  for (auto rest = rests.rbegin(); rest != rests.rend(); ++rest) {
    if (engine.StopRequested || engine.ExitProcedure) return;
    RunChainText(engine, text.substr(rest->first, rest->second - rest->first));
  }
}

void RunChainText(Wgt& engine, const ustring& text) {
  if (FindLastOutside(text, u"。") == 0) {
    engine.RunComnd(text);
  } else {
    ExecuteChain(engine, text);
  }
}

}  // namespace

void Execute(Wgt& engine, StatementRecord& record) {
  if (record.Text.empty()) return;
  if (repeatPlaybackCheck) [[unlikely]]
    repeatPlaybackCheck();
  // Blocks, loops, branches and procedure bodies all run their statements through here, so
  // this one check bounds how deep any of them can nest.
  if (StackExhausted()) [[unlikely]] {
    ReportStackExhausted();
    return;
  }
  switch (record.Kind) {
    case kKindCommand:
      ExecuteCommand(engine, record);
      break;
    case kKindAssignVariable:
    case kKindAssignProperty:
      // A target that names no object's property is a variable's name.
      if (propertyWriter && propertyWriter(record.Verb, record.Object)) break;
      AssignValue(record.Verb, record.Object, &record.ValuePlan, &record.TargetSite,
                  &record.KeptPieces);
      break;
    case kKindAssignSetting:
      if (record.Handler) CallHandler(record.Handler, record, engine);
      break;
    case kKindIf:
      ExecuteIf(engine, record);
      break;
    case kKindChain:
      ExecuteChain(engine, record.Text);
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
    engine.LabelJump = false;  // a jump out of blocks lands here; the position is moved already
    // The record may be gone if the statement replaced this unit's statements; re-read by index.
    if (i < statements.size() && statements[i].Kind == kKindProcedureEnd) running = true;
    i = static_cast<size_t>(engine.CurrentIndex) + 1;
    if (engine.StopRequested) break;
  }
}

void SetPropertyWriter(PropertyWriter writer) {
  propertyWriter = writer;
}

void SetRepeatPlaybackCheck(void (*check)()) {
  repeatPlaybackCheck = check;
}

void RunRepeatPlaybackCheck() {
  if (repeatPlaybackCheck) repeatPlaybackCheck();
}

void SetObjectCommandHooks(ObjectCommandHooks hooks) {
  objectCommands = hooks;
}

}  // namespace wagora
