// Commands that change the course of the run: 繰り返, 抜ける, 飛べ, 待て, 休憩, 待機, 終了.
#include "engine/flow_commands.h"

#include <cmath>

#include "engine/errors.h"
#include "engine/event_pass.h"
#include "engine/executor.h"
#include "engine/wgt.h"
#include "platform/os.h"
#include "prepare/binding.h"
#include "prepare/prepare.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/variables.h"

namespace wagora {

namespace {

// How often the waits look for events: 待て every 10 ms, 待機 every 20 ms.
constexpr int kTimedWaitPollMs = 10;
constexpr int kIdlePollMs = 20;

bool IsLoopEnd(const StatementRecord& record) {
  if (record.LoopEnd < 0) {
    record.LoopEnd = record.Text.find(u"繰り返") != ustring::npos &&
                     record.Text.find(u"終わり") != ustring::npos;
  }
  return record.LoopEnd == 1;
}

bool LoopLeft(const Wgt& engine) {
  return engine.StopRequested || engine.ExitProcedure || engine.ExitLoop || engine.LabelJump;
}

// The counter of a counting loop: a variable stepped by one after each pass.
struct Counter {
  ustring name;
  mutable VariableSite site;
  bool counting = false;
  bool hasLimit = false;
  double limit = -1;

  // Steps the counter; true when the loop must end. A loop counting past its limit (a start
  // above the limit, or a counter the body moved beyond it) ends instead of running forever.
  bool StepAndCheck() const {
    if (!counting) return false;
    const Variable* variable = FindVariable(name, site);
    double old = 0;
    if (variable && !variable->NumberInto(old)) old = ToNumber(variable->Value());
    StoreNumber(name, old + 1, &site);
    return hasLimit ? old >= limit : old == limit;
  }
};

size_t FindLoopEnd(const std::vector<StatementRecord>& statements, size_t begin);

// Whether a jump to `target` stays in the body of the loop whose body starts at `begin`.
bool JumpStaysInLoop(const Wgt& engine, size_t begin, size_t target) {
  if (target < begin) return false;
  return target < FindLoopEnd(engine.Context.Units[engine.CurrentUnit].Statements, begin);
}

// One pass over a block body from `begin`; answers the index where it stopped (the end marker,
// a procedure's 終わり, or the unit's end) and whether that was a 終わり.
std::pair<size_t, bool> RunPass(Wgt& engine, size_t begin) {
  auto& statements = engine.Context.Units[engine.CurrentUnit].Statements;
  size_t n = begin;
  while (n < statements.size()) {
    engine.CurrentIndex = static_cast<int32_t>(n);
    if (IsLoopEnd(statements[n])) return {n, false};
    if (!engine.ExitProcedure && !engine.ExitLoop) {
      Execute(engine, statements[n]);
      if (engine.JumpPending) {
        if (engine.LabelJump) {
          if (!JumpStaysInLoop(engine, begin, static_cast<size_t>(engine.CurrentIndex))) {
            return {n, false};
          }
          engine.LabelJump = false;
        }
        engine.JumpPending = false;
        n = static_cast<size_t>(engine.CurrentIndex);
      }
    }
    ++n;
    if (engine.StopRequested) return {n, false};
    if (n < statements.size() && statements[n].Kind == kKindProcedureEnd) return {n, true};
  }
  return {statements.empty() ? 0 : statements.size() - 1, true};
}

// The end marker of a loop that runs no pass, found with nesting.
size_t FindLoopEnd(const std::vector<StatementRecord>& statements, size_t begin) {
  int level = 0;
  size_t n = begin;
  for (; n < statements.size(); ++n) {
    const ustring& text = statements[n].Text;
    const bool loop = text.find(u"繰り返") != ustring::npos;
    const bool end = text.find(u"終わり") != ustring::npos;
    if (loop && end) {
      if (level == 0) return n;
      --level;
    } else if (loop) {
      ++level;
    } else if (statements[n].Kind == kKindProcedureEnd) {
      return n;
    }
  }
  return statements.empty() ? 0 : statements.size() - 1;
}

void LoopCommand(StatementRecord& live, RunContext&) {
  Wgt& engine = Engine();
  StatementRecord record = live;
  engine.ExitProcedure = false;
  engine.ExitLoop = false;
  bool endless = false;
  if (StartsWith(record.Text, u"永遠に")) {
    record.Text = record.Text.substr(3);
    if (StartsWith(record.Marked, u"永遠に")) {
      record.Marked = record.Marked.substr(3);
      record.BoundState = nullptr;
    }
    endless = true;
  }
  std::vector<ustring> slots = {u"回", u"に", u"まで", u"から"};
  BindExtraParticles(record, slots);
  const ustring& times = slots[0];
  const ustring& to = slots[1];
  const ustring& until = slots[2];
  const ustring& from = slots[3];
  const ustring body = record.Object;
  ustring counterName = record.Target;
  const double count = times.empty() ? 0 : std::nearbyint(EvaluateToNumber(times));

  if (WrittenWord(to) == u"永遠") {
    endless = true;
  } else if (StartsWith(counterName, u"永遠")) {
    counterName = counterName.substr(2);
    if (StartsWith(counterName, u"、")) counterName = counterName.substr(1);
    endless = true;
  } else if (!endless && times.empty() && until.empty()) {
    if (record.Verb.find(u"終わり") != ustring::npos) {
      ShowCatalogueError(ErrorId::LoopSyntax, kIconInformation);
    } else {
      ShowCatalogueError(ErrorId::MissingCommandArguments, kIconInformation);
    }
    return;
  }
  Counter counter;
  if (!until.empty()) {
    counter.limit = std::nearbyint(EvaluateToNumber(until));
    counter.hasLimit = true;
    endless = true;
  }
  if (!counterName.empty()) {
    counter.name = counterName;
    const double start = from.empty() ? ToNumber(ReadVariable(counterName).value_or(ustring()))
                                      : EvaluateToNumber(from);
    StoreNumber(counterName, start);
    counter.counting = true;
  }

  if (!body.empty()) {
    // Inline form: the statements between the outer 「 and 」 run as one or two records.
    const size_t open = body.find(u'「');
    const size_t close = FindLastOutside(body, u"」");
    if (open == ustring::npos || close == 0 || close - 1 <= open) {
      ShowCatalogueError(ErrorId::MissingCornerBrackets, kIconInformation);
      return;
    }
    const ustring inner = body.substr(open + 1, close - 1 - open - 1);
    std::vector<StatementRecord> records;
    if (const size_t stop = FindLastOutside(inner, u"。"); stop != 0) {
      const ustring head = inner.substr(0, stop - 1);
      if (head.find(u"なら") != ustring::npos) return;
      records.push_back(Classify(head));
      records.push_back(Classify(inner.substr(stop)));
    } else {
      records.push_back(Classify(inner));
    }
    auto runOnce = [&] {
      for (auto& r : records) Execute(engine, r);
    };
    if (endless) {
      while (true) {
        runOnce();
        PendingEventPass(PassKind::kBusy, engine.Ui());
        if (LoopLeft(engine)) break;
        if (counter.StepAndCheck()) break;
      }
    } else {
      for (double i = 0; i < count; ++i) {
        runOnce();
        if (LoopLeft(engine)) break;
        if (counter.counting) counter.StepAndCheck();
      }
    }
    engine.ExitLoop = false;
    return;
  }

  // Block form.
  const size_t begin = static_cast<size_t>(engine.CurrentIndex) + 1;
  size_t stoppedAt = begin;
  if (endless) {
    while (true) {
      const auto [at, procedureEnd] = RunPass(engine, begin);
      stoppedAt = at;
      if (LoopLeft(engine) || procedureEnd) break;
      PendingEventPass(PassKind::kBusy, engine.Ui());
      if (counter.StepAndCheck()) break;
    }
  } else if (count <= 0) {
    stoppedAt = FindLoopEnd(engine.Context.Units[engine.CurrentUnit].Statements, begin);
  } else {
    for (double i = 0; i < count; ++i) {
      const auto [at, procedureEnd] = RunPass(engine, begin);
      stoppedAt = at;
      if (LoopLeft(engine) || procedureEnd) break;
      if (counter.counting) counter.StepAndCheck();
    }
  }
  // A jump out of the loop has moved the position already.
  if (!engine.StopRequested && !engine.LabelJump) {
    engine.CurrentIndex = static_cast<int32_t>(stoppedAt);
    engine.JumpPending = true;
  }
  engine.ExitLoop = false;
}

void LeaveCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  static const std::vector<ustring> kParticles = {u"から", u"で"};
  BindStaticParticles(record, kParticles);
  const std::vector<ustring>& slots = record.Args;
  // Read before the result runs: a recursive call binds this same record again.
  const ustring_view from = WrittenWord(slots[0].empty() ? record.Object : slots[0]);
  bool* const exit = from == u"もし"       ? &engine.ExitIf
                     : from == u"繰り返し" ? &engine.ExitLoop
                                           : &engine.ExitProcedure;
  if (!slots[1].empty()) EvaluateBoundArgumentInto(record, 1, engine.LastResult);
  *exit = true;
}

void JumpCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  ustring label = record.Target;
  if (!label.empty() && !EndsWith(label, u"：")) label += u"：";
  if (!label.empty()) {
    const auto& statements = engine.Context.Units[engine.CurrentUnit].Statements;
    for (size_t i = 0; i < statements.size(); ++i) {
      if (statements[i].Kind == kKindLabel && statements[i].Text == label) {
        engine.CurrentIndex = static_cast<int32_t>(i);
        engine.JumpPending = true;
        engine.LabelJump = true;
        return;
      }
    }
  }
  ShowCatalogueError(ErrorId::LabelNotFound, kIconError, label);
}

void WaitCommand(StatementRecord& record, RunContext&) {
  if (record.Object.empty()) {
    ShowCatalogueError(ErrorId::InvalidCommandNumber, kIconInformation);
    return;
  }
  const double seconds = EvaluateToNumber(record.Object);
  if (!(seconds > 0)) return;
  const double milliseconds = std::min(seconds, 1e6) * 1000;
  const uint32_t start = platform::TickCount();
  // The tick counter wraps; the difference of two readings does not.
  WaitUntil(PassKind::kTimedWait, kTimedWaitPollMs,
            [&] { return static_cast<uint32_t>(platform::TickCount() - start) >= milliseconds; });
}

void PauseCommand(StatementRecord&, RunContext&) {
  PendingEventPass(PassKind::kPause);
}

// Waits until the script is stopped; when nothing can ever happen any more, waiting would only
// hang, so the wait ends then too.
void IdleCommand(StatementRecord&, RunContext&) {
  WaitUntil(PassKind::kWait, kIdlePollMs, [] {
    RunRepeatPlaybackCheck();
    return !EventsCanArrive();
  });
}

CommandHandler shutDown = nullptr;

// 終了 without an argument ends the script; with the bare word ウィンドウズ it shuts the computer
// down through the system commands; with anything else it does nothing.
void EndCommand(StatementRecord& record, RunContext& context) {
  if (record.Object.empty()) {
    Engine().StopRequested = true;
  } else if (record.Object == u"ウィンドウズ" && shutDown) {
    shutDown(record, context);
  }
}

}  // namespace

const HandlerRow kFlowCommands[] = {
    {u"繰り返", LoopCommand}, {u"抜ける", LeaveCommand}, {u"飛べ", JumpCommand},
    {u"待て", WaitCommand},   {u"休憩", PauseCommand},   {u"待機", IdleCommand},
    {u"終了", EndCommand},
};
const std::span<const HandlerRow> kFlowCommandTable(kFlowCommands);

void SetShutDownHandler(CommandHandler handler) {
  shutDown = handler;
}

}  // namespace wagora
