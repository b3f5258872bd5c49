// User procedure calls: arguments to locals, the body loop, results and the copy-back of "!"
// procedures.
#include "engine/procedures.h"

#include <algorithm>
#include <unordered_map>

#include "engine/binding.h"
#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/wgt.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/variables.h"

namespace wagora {

namespace {

struct Parameter {
  ustring name;      // the local's name
  ustring particle;  // for a particle list: the particle after "］"
};

// The parameter list of a procedure: items "name" (by position) or "［name］particle" (by
// particle). One plain item makes the whole list positional; an item with "］" then contributes
// the text after it.
std::vector<Parameter> ParseParameters(const ustring& text, bool& positional) {
  const std::vector<ustring> items = SplitList(text);
  positional = std::any_of(items.begin(), items.end(),
                           [](const ustring& item) { return item.find(u'］') == ustring::npos; });
  std::vector<Parameter> parameters;
  for (const ustring& item : items) {
    Parameter parameter;
    const size_t close = item.find(u'］');
    if (positional) {
      parameter.name = close == ustring::npos ? item : item.substr(close + 1);
    } else {
      parameter.particle = item.substr(close + 1);
      const size_t open = item.find(u'［');
      parameter.name = open == ustring::npos || open > close ? item.substr(0, close)
                                                             : item.substr(open + 1, close - open - 1);
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

// Parameter lists and argument texts are cut once per text; calls in loops and recursion then
// only look them up.
template <typename Value>
class TextCache {
 public:
  template <typename Make>
  const Value& Get(const ustring& text, Make&& make) {
    if (const auto it = entries_.find(text); it != entries_.end()) return it->second;
    if (entries_.size() >= 20000) entries_.clear();
    return entries_.emplace(text, make()).first->second;
  }

 private:
  std::unordered_map<ustring, Value> entries_;
};

std::vector<ustring> PositionalArgumentsAnew(ustring text) {
  NormalizeSeparators(text);
  std::vector<ustring> arguments;
  size_t begin = 0;
  while (true) {
    const size_t comma = NextSeparator(text, begin, false);
    arguments.push_back(TrimBlanks(ustring_view(text).substr(
        begin, comma == 0 ? ustring::npos : comma - 1 - begin)));
    if (comma == 0) break;
    begin = comma;
  }
  return arguments;
}

std::vector<ustring> PositionalArguments(const ustring& text) {
  static TextCache<std::vector<ustring>> cache;
  return cache.Get(text, [&] { return PositionalArgumentsAnew(text); });
}

struct ParameterList {
  std::vector<Parameter> parameters;
  bool positional = false;
};

const ParameterList& Parameters(const ustring& text) {
  static TextCache<ParameterList> cache;
  return cache.Get(text, [&] {
    ParameterList list;
    list.parameters = ParseParameters(text, list.positional);
    return list;
  });
}

const ustring_view kFunctionFormMessage =
    u"オリジナル関数「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル関数に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。";

}  // namespace

void RunBody(const xxCmdData& procedure) {
  Wgt& engine = Engine();
  if (engine.CallDepth >= kMaxCallDepth) {
    ShowErrorNumbered(0, u"手順の呼び出しが深すぎます（%1段）。\\n手順が終わらずに自分自身を呼び続けていないか確認してください。",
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

  std::vector<Parameter> parameters;
  std::vector<std::optional<ustring>> passedVariables;  // the variable named by each argument
  std::unique_ptr<VariableTable> locals;
  if (!procedure.Value.empty()) {
    const ParameterList& list = Parameters(procedure.Value);
    const bool positional = list.positional;
    parameters = list.parameters;
    std::vector<ustring> texts;
    if (positional) {
      texts = PositionalArguments(form == CallForm::kCommand && record ? record->Object
                                                                      : ustring(arguments));
    } else {
      std::vector<ustring> particles;
      for (const auto& parameter : parameters) particles.push_back(parameter.particle);
      if (form == CallForm::kCommand && record) {
        BindParticles(*record, particles);
        texts = record->Args;
      } else {
        xxCmdData entry = procedure;
        entry.Joshi = particles;
        ustring text(arguments);
        texts = BindCallArguments(text, entry);
      }
    }
    // Arguments are read while the caller's locals are still in view.
    locals = std::make_unique<VariableTable>();
    passedVariables.resize(parameters.size());
    for (size_t k = 0; k < parameters.size() && k < texts.size(); ++k) {
      const ustring& argument = texts[k];
      // A particle that was not written leaves its parameter undefined, like a missing argument.
      if (!positional && argument.empty()) continue;
      if (auto value = ReadVariable(argument); value && !argument.empty()) {
        locals->Obtain(parameters[k].name).Set(std::move(*value));
        passedVariables[k] = argument;
      } else {
        ustring text = argument;
        locals->Obtain(parameters[k].name).Set(Evaluate(text));
      }
    }
  } else if (form == CallForm::kFunction && !arguments.empty()) {
    ShowError(kFunctionFormMessage, kIconWarning, procedure.Name);
    return true;
  }

  // The caller's locals are set aside and come back unchanged: nothing the callee runs can reach
  // them, so moving the table aside is the same as keeping a copy of it.
  std::unique_ptr<VariableTable> callerLocals = std::move(engine.LocalVariables);
  engine.LocalVariables = std::move(locals);
  engine.LastResult.clear();
  RunBody(procedure);
  std::unique_ptr<VariableTable> calleeLocals = std::move(engine.LocalVariables);
  engine.LocalVariables = std::move(callerLocals);

  if (StartsWith(procedure.Name, u"!") && calleeLocals) {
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
