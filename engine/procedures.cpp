// User procedure calls: arguments to locals, the body loop, results and the copy-back of "!"
// procedures.
#include "engine/procedures.h"

#include <algorithm>
#include <memory>

#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/wgt.h"
#include "prepare/binding.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/text_cache.h"
#include "values/variables.h"

namespace wagora {

struct ProcedureParameter {
  ustring name;      // the local's name
  ustring particle;  // for a particle list: the particle after "］"
};

struct ParameterList {
  std::vector<ProcedureParameter> parameters;
  std::vector<ustring> particles;  // of a particle list, in order
  std::vector<ustring> names;      // of the locals, in order
  bool distinctNames = false;      // no two names are the same name
  bool positional = false;
  // The layout of locals that hold exactly these parameters, in order.
  Stamp layout = NewStamp();
};

namespace {

// The parameter list of a procedure: items "name" (by position) or "［name］particle" (by
// particle). One plain item makes the whole list positional; an item with "］" then contributes
// the text after it.
std::vector<ProcedureParameter> ParseParameters(const ustring& text, bool& positional) {
  const std::vector<ustring> items = SplitList(text);
  positional = std::any_of(items.begin(), items.end(),
                           [](const ustring& item) { return item.find(u'］') == ustring::npos; });
  std::vector<ProcedureParameter> parameters;
  for (const ustring& item : items) {
    ProcedureParameter parameter;
    const size_t close = item.find(u'］');
    if (positional) {
      parameter.name = close == ustring::npos ? item : item.substr(close + 1);
    } else {
      parameter.particle = item.substr(close + 1);
      const size_t open = item.find(u'［');
      parameter.name = open == ustring::npos || open > close
                           ? item.substr(0, close)
                           : item.substr(open + 1, close - open - 1);
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

PositionalArgumentTexts PositionalArgumentsAnew(ustring text) {
  NormalizeSeparators(text);
  PositionalArgumentTexts arguments;
  size_t begin = 0;
  while (true) {
    const size_t comma = NextSeparator(text, begin, false);
    arguments.texts.push_back(TrimBlanks(
        ustring_view(text).substr(begin, comma == 0 ? ustring::npos : comma - 1 - begin)));
    if (comma == 0) break;
    begin = comma;
  }
  arguments.plans.resize(arguments.texts.size());
  arguments.sites.resize(arguments.texts.size());
  return arguments;
}

// Parameter lists and argument texts are cut once per text; calls in loops and recursion then
// only look them up.
ArgumentList PositionalArguments(ustring_view text) {
  static TextCache<const PositionalArgumentTexts> cache;
  return cache.Get(text,
                   [&] { return ArgumentList::Make(PositionalArgumentsAnew(ustring(text))); });
}

LocalRef<const ParameterList> Parameters(const ustring& text) {
  static TextCache<const ParameterList> cache;
  return cache.Get(text, [&] {
    auto list = LocalRef<ParameterList>::Make();
    list->parameters = ParseParameters(text, list->positional);
    for (const auto& parameter : list->parameters) {
      list->particles.push_back(parameter.particle);
      list->names.push_back(parameter.name);
    }
    // Names are the same when a table of locals takes them for the same.
    VariableTable probe;
    for (const ustring& name : list->names) probe.Obtain(name);
    list->distinctNames = probe.Size() == list->names.size();
    return list;
  });
}

// Tables of locals are kept for the next call: a call then costs no new table, and a call of a
// procedure with the same parameters finds its locals in place.
class LocalTablePool {
 public:
  // A table as the last call left it.
  std::unique_ptr<VariableTable> Take() {
    if (free_.empty()) return std::make_unique<VariableTable>();
    auto table = std::move(free_.back());
    free_.pop_back();
    return table;
  }
  void Return(std::unique_ptr<VariableTable> table) {
    if (!table || free_.size() >= 64) return;
    free_.push_back(std::move(table));
  }

 private:
  std::vector<std::unique_ptr<VariableTable>> free_;
};

LocalTablePool& LocalTables() {
  static LocalTablePool pool;
  return pool;
}

// Sets a local to positional argument k; true when the argument named a variable, which is then
// passed whole (its value as it is, number included).
bool BindPositional(Variable& local, const PositionalArgumentTexts& arguments, size_t k) {
  const ustring& argument = arguments.texts[k];
  if (argument.empty()) {
    local.Clear();
    return false;
  }
  if (const Variable* variable = FindVariable(argument, arguments.sites[k])) {
    local.CopyFrom(*variable);
    return true;
  }
  EvaluationPlanRef& plan = arguments.plans[k];
  if (!plan) plan = PlanEvaluation(argument);
  EvaluatePlannedInto(local, *plan, argument);
  return false;
}

// Runs a body with `locals` in view. The caller's locals are set aside meanwhile and come back
// unchanged: nothing the callee runs can reach them, so moving the table aside is the same as
// keeping a copy of it. The callee's locals come back in `locals`.
// Inlined into both paths of a call: one frame less per level of a recursion.
[[gnu::always_inline]] inline void RunWithLocals(std::unique_ptr<VariableTable>& locals,
                                                 int32_t unit, int32_t body) {
  SwapLocals(locals);
  Engine().LastResult.Clear();
  RunBody(unit, body);
  SwapLocals(locals);
}

}  // namespace

void RunBody(const xxCmdData& procedure) {
  RunBody(procedure.Num, procedure.Body);
}

void RunBody(int32_t unit, int32_t body) {
  Wgt& engine = Engine();
  if (engine.CallDepth >= kMaxCallDepth) {
    ShowCatalogueError(ErrorId::CallsTooDeep, kIconError, IntToText(kMaxCallDepth));
    engine.StopRequested = true;
    return;
  }
  const int32_t savedIndex = engine.CurrentIndex;
  const int32_t savedUnit = engine.CurrentUnit;
  const int16_t savedMode = engine.ErrorInfo.ErrorMode;
  ++engine.CallDepth;
  engine.CurrentUnit = unit;
  if (static_cast<size_t>(unit) < engine.Context.Units.size()) {
    auto& statements = engine.Context.Units[unit].Statements;
    size_t i = static_cast<size_t>(body);
    while (!engine.StopRequested && !engine.ExitProcedure && i < statements.size() &&
           statements[i].Kind != kKindProcedureEnd) {
      engine.CurrentIndex = static_cast<int32_t>(i);
      Execute(engine, statements[i]);
      // A jump lands here whatever blocks it left: it leaves the procedure's blocks, not the
      // procedure.
      if (engine.JumpPending) {
        engine.JumpPending = false;
        engine.LabelJump = false;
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
                   StatementRecord* record, ArgumentList* keptArguments, ProcedureSite* site) {
  Wgt& engine = Engine();
  const xxCmdData* found =
      site ? engine.ProcedureTable.Find(name, *site) : engine.ProcedureTable.Find(name);
  if (!found) return false;
  // Arguments and the body may redefine procedures: what the call needs of the entry is taken
  // now.
  const int32_t unit = found->Num;
  const int32_t body = found->Body;
  const bool copiesBack = !found->Name.empty() && found->Name.front() == u'!';

  // Held: an argument or the body may run code that redefines this procedure.
  if (!found->Value.empty() && !found->Parameters) found->Parameters = Parameters(found->Value);
  const LocalRef<const ParameterList> list = found->Parameters;

  // The usual call from an expression: the caller keeps its argument texts, one for each
  // parameter, and nothing is copied back.
  if (list && list->positional && list->distinctNames && !copiesBack && keptArguments &&
      *keptArguments && !(form == CallForm::kCommand && record) &&
      (*keptArguments)->texts.size() >= list->parameters.size()) {
    const PositionalArgumentTexts& arguments = **keptArguments;
    std::unique_ptr<VariableTable> locals = LocalTables().Take();
    locals->HoldExactly(list->layout, list->names);
    for (size_t k = 0; k < list->parameters.size(); ++k) {
      BindPositional(*locals->At(static_cast<int32_t>(k)), arguments, k);
    }
    RunWithLocals(locals, unit, body);
    LocalTables().Return(std::move(locals));
    return true;
  }

  std::vector<std::optional<ustring>> passedVariables;  // the variable named by each argument
  std::unique_ptr<VariableTable> locals;
  if (list) {
    const bool positional = list->positional;
    // Kept texts live as long as the caller's plan, which outlives the call.
    const PositionalArgumentTexts* positionalTexts = nullptr;
    ArgumentList heldTexts;
    std::vector<ustring> boundTexts;
    if (positional && keptArguments && !(form == CallForm::kCommand && record)) {
      if (!*keptArguments) *keptArguments = PositionalArguments(arguments);
      positionalTexts = keptArguments->get();
    } else if (positional) {
      heldTexts = PositionalArguments(
          form == CallForm::kCommand && record ? ustring_view(record->Object) : arguments);
      positionalTexts = heldTexts.get();
    } else if (form == CallForm::kCommand && record) {
      BindParticles(*record, list->particles);
      boundTexts = record->Args;
    } else {
      xxCmdData entry = *found;
      entry.Joshi = list->particles;
      ustring text(arguments);
      boundTexts = BindCallArguments(text, entry);
    }
    const std::vector<ustring>& texts = positional ? positionalTexts->texts : boundTexts;
    const size_t count = list->parameters.size();
    // Arguments are read while the caller's locals are still in view.
    locals = LocalTables().Take();
    // Positional arguments for every parameter define every local, in order: the table is laid
    // out before, and each argument then sets its local.
    const bool allPassed = positional && list->distinctNames && texts.size() >= count;
    if (allPassed) {
      locals->HoldExactly(list->layout, list->names);
    } else {
      locals->Clear();
    }
    auto local = [&](size_t k) -> Variable& {
      return allPassed ? *locals->At(static_cast<int32_t>(k))
                       : locals->Obtain(list->parameters[k].name);
    };
    if (copiesBack) passedVariables.resize(count);
    for (size_t k = 0; k < count && k < texts.size(); ++k) {
      const ustring& argument = texts[k];
      if (positional) {
        if (BindPositional(local(k), *positionalTexts, k) && copiesBack) {
          passedVariables[k] = argument;
        }
      } else if (argument.empty()) {
        // A particle that was not written leaves its parameter undefined, like a missing
        // argument.
      } else if (const Variable* variable = FindVariable(argument)) {
        local(k).CopyFrom(*variable);
        if (copiesBack) passedVariables[k] = argument;
      } else {
        EvaluateInto(local(k), argument);
      }
    }
    if (!allPassed && locals->Size() == count) locals->SetLayout(list->layout);
  } else if (form == CallForm::kFunction && !arguments.empty()) {
    ShowCatalogueError(ErrorId::FunctionFormWithoutArguments, kIconWarning, found->Name);
    return true;
  }

  RunWithLocals(locals, unit, body);
  std::unique_ptr<VariableTable> calleeLocals = std::move(locals);

  if (copiesBack && calleeLocals && list) {
    const std::vector<ProcedureParameter>& parameters = list->parameters;
    for (size_t k = 0; k < parameters.size() && k < passedVariables.size(); ++k) {
      if (!passedVariables[k]) continue;
      const Variable* local = calleeLocals->Find(parameters[k].name);
      if (!local) continue;
      const ustring& finalValue = local->Value();
      const size_t nul = finalValue.find(u'\0');
      const ustring_view cut = ustring_view(finalValue).substr(0, nul);
      if (cut != *passedVariables[k]) StoreVariable(*passedVariables[k], finalValue);
    }
  }
  LocalTables().Return(std::move(calleeLocals));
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

void LocalVariablesSetting(StatementRecord& record, RunContext&) {
  DeclareLocals(record.Object);
}

}  // namespace wagora
