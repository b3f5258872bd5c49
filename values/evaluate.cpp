// Evaluate: literals, concatenation, embedding, arithmetic and name resolution. What a text is
// (a number, a literal, a chain of parts, a name with arguments) depends on the text alone and is
// worked out once per text; only the resolution of names happens at every use.
#include "values/evaluate.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/error_report.h"
#include "base/resources.h"
#include "values/brackets.h"
#include "values/calculate.h"
#include "values/nesting.h"
#include "values/text_cache.h"
#include "values/variables.h"

namespace wagora {

// One "［name］" of a text with embedded values, with the text before it.
struct EmbeddedPiece {
  ustring before;
  ustring inner;
  mutable EvaluationPlanRef plan;  // of `inner`, made at its first evaluation
};

// How a text evaluates, worked out from the text alone.
struct EvaluationPlan {
  enum Kind { kNumber, kEmpty, kConcat, kEmbed, kLiteral, kArithmetic, kInner, kResolve };
  Kind kind = kResolve;
  bool changesText = false;
  ustring trimmed;  // what the caller's text becomes
  ustring value;    // kNumber: the value; kLiteral: the inner text; kInner: the inner expression
  std::vector<ustring> parts;  // kConcat: the parts, each evaluated on its own
  // kConcat: the plan of each part, made at its first evaluation.
  mutable std::vector<EvaluationPlanRef> partPlans;
  bool literal = false;               // kEmbed: the text is a literal
  std::vector<EmbeddedPiece> embeds;  // kEmbed: each "［］" in order, with the text before it
  ustring embedTail;                  // kEmbed: the text after the last one
  ustring name;                       // kResolve
  ustring args;
  LocalRef<const CalculationProgram> program;  // kArithmetic
  mutable ArgumentList procedureArguments;     // kResolve: args cut for a procedure
  mutable VariableSite site;                   // kResolve: what the name finds
  mutable ProcedureSite procedure;             // kResolve: the procedure it names
  mutable FunctionSite function;               // kResolve: the function it names
  // kResolve: set once the name proved to be no function and no answer word. Both tables are
  // fixed when the engine starts, so that stays true.
  mutable bool notAFunction = false;
  bool mayNameProperty = false;  // kResolve: the name holds "の"
  // kResolve: the number the text reads as when nothing answers to its name (full-width digits
  // such as ２ are no literal, since a variable may be named so).
  std::optional<double> itselfNumber;
  std::optional<double> integer;  // kNumber: the value when it is an integer of at most 15 digits
  mutable LocalRef<const ArgumentPieces> index;  // kResolve: args cut as an index
};

namespace {

// Nested brackets and calls inside arguments recurse, and each level plans the text inside it
// anew, so the work grows with depth times length. Past this depth the expression is reported
// and the run stops. The count starts afresh in each procedure body: calls have their own limit.
constexpr int kMaxEvaluationDepth = 400;
int evaluationDepth = 0;

struct DepthGuard {
  DepthGuard() { ++evaluationDepth; }
  ~DepthGuard() { --evaluationDepth; }
};

// True, once reported, when evaluating one level deeper would nest too deeply; the evaluation
// then gives the empty text.
[[gnu::always_inline]] inline bool TooDeep() {
  if (evaluationDepth < kMaxEvaluationDepth && !StackExhausted()) [[likely]] {
    return false;
  }
  if (evaluationDepth >= kMaxEvaluationDepth) {
    ReportExpressionTooDeep(kMaxEvaluationDepth);
  } else {
    ReportStackExhausted();
  }
  return true;
}

constexpr ustring_view kOperators = u"＋－＊×／÷＾％￥+-*/^%\\";

using Plan = EvaluationPlan;
using PlanPointer = EvaluationPlanRef;

TextCache<const Plan>& Plans() {
  static TextCache<const Plan> plans;
  return plans;
}

const NameTableConstants* contextConstants = nullptr;
PropertyReader propertyReader = nullptr;
// Until the layers above install theirs, no name is a function or a procedure.
FunctionCaller functionCaller = [](ustring_view, ustring_view, bool& notFound, FunctionSite*) {
  notFound = true;
  return ustring();
};
ProcedureCaller procedureCaller = [](ustring_view, ustring_view, ArgumentList*, ProcedureSite*) {
  return false;
};

std::optional<double> ExactInteger(ustring_view text) {
  const auto number = ParseNumber(text);
  return number && IsExactInteger(*number) ? number : std::nullopt;
}

bool IsLiteral(ustring_view text) {
  return text.size() >= 2 && text.front() == u'「' && text.back() == u'」';
}

// The parts of a concatenation: the text before the first "＆", then each part after it. Each
// part after the first splits again at its own first "＆" unless that one lies inside the part's
// own brackets; the last part is evaluated whole.
std::vector<ustring> ConcatParts(const ustring& text, size_t amp, const SliceBrackets& brackets) {
  std::vector<ustring> parts;
  parts.push_back(text.substr(0, amp));
  size_t start = amp + 1;
  while (true) {
    size_t begin = start;
    while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'　')) ++begin;
    const size_t next = text.find(u'＆', begin);
    if (next == ustring::npos || brackets.Inside(begin, text.size(), next + 1) ||
        IsNumericLiteral(ustring_view(text).substr(start))) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(begin, next - begin));
    start = next + 1;
  }
}

// The positions of the "＆" that join the parts of a concatenation, left to right: those outside
// （）, () and 「」, where a literal hides every bracket in it but its own nested 「」. Counted
// kind by kind, a "（" inside a literal would shield the "＆" between two calls
// (大文字（「（」＆Ｘ）＆Ｙ), and a "＆" inside the first call's arguments would hide those after
// it. Answers {npos} when no "＆" joins, and nothing when the brackets do not pair up.
std::vector<size_t> JoiningAmpersands(const ustring& text) {
  std::vector<size_t> joints;
  int parentheses = 0;
  int quotes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'「') {
      ++quotes;
    } else if (c == u'」') {
      if (--quotes < 0) return {};
    } else if (quotes > 0) {
      continue;
    } else if (c == u'（' || c == u'(') {
      ++parentheses;
    } else if (c == u'）' || c == u')') {
      if (--parentheses < 0) return {};
    } else if (c == u'＆' && parentheses == 0) {
      joints.push_back(i);
    }
  }
  if (parentheses != 0 || quotes != 0) return {};
  if (joints.empty()) joints.push_back(ustring::npos);
  return joints;
}

// The parts between the joining "＆" at `joints`; a part after the first starts at its first
// character that is no blank, and a rest that reads as a number stays whole.
std::vector<ustring> SplitAt(const ustring& text, const std::vector<size_t>& joints) {
  std::vector<ustring> parts;
  parts.push_back(text.substr(0, joints.front()));
  for (size_t k = 0; k < joints.size(); ++k) {
    const size_t start = joints[k] + 1;
    if (IsNumericLiteral(ustring_view(text).substr(start))) {
      parts.push_back(text.substr(start));
      break;
    }
    size_t begin = start;
    while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'　')) ++begin;
    const size_t end = k + 1 < joints.size() ? joints[k + 1] : text.size();
    parts.push_back(text.substr(begin, end - begin));
  }
  return parts;
}

PlanPointer MakePlan(const ustring& original) {
  auto plan = LocalRef<Plan>::Make();
  // A number is its own value, as written; "(5)" and "（5）" lose their brackets.
  if (original.size() >= 2 && ((original.front() == u'(' && original.back() == u')') ||
                               (original.front() == u'（' && original.back() == u'）'))) {
    ustring inner = original.substr(1, original.size() - 2);
    if (IsNumericLiteral(inner)) {
      plan->kind = Plan::kNumber;
      plan->integer = ExactInteger(inner);
      plan->value = inner;
      plan->trimmed = std::move(inner);
      plan->changesText = true;
      return plan;
    }
  }
  if (IsNumericLiteral(original)) {
    plan->kind = Plan::kNumber;
    plan->integer = ExactInteger(original);
    plan->value = original;
    plan->trimmed = original;
    return plan;
  }
  const ustring text = TrimAllBlanks(original);
  plan->trimmed = text;
  plan->changesText = text.size() != original.size();
  if (text.empty()) {
    plan->kind = Plan::kEmpty;
    return plan;
  }
  if (text.find(u'＆') != ustring::npos) {
    std::vector<size_t> joints = JoiningAmpersands(text);
    if (joints.empty()) {
      // Brackets that do not pair up: each kind shields only where it is balanced.
      const SliceBrackets brackets(text, u"（(「", u"）)」");
      if (const size_t amp = text.find(u'＆'); !brackets.Inside(0, text.size(), amp + 1)) {
        plan->kind = Plan::kConcat;
        plan->parts = ConcatParts(text, amp, brackets);
        plan->partPlans.resize(plan->parts.size());
        return plan;
      }
    } else if (joints.front() != ustring::npos) {
      plan->kind = Plan::kConcat;
      plan->parts = SplitAt(text, joints);
      plan->partPlans.resize(plan->parts.size());
      return plan;
    }
  }
  const bool literal = IsLiteral(text);
  if (const size_t embed = text.find(u'［');
      embed != ustring::npos && (literal || !IsInsideBrackets(text, embed + 1, u"（(", u"）)"))) {
    plan->kind = Plan::kEmbed;
    plan->literal = literal;
    // Values put in are never scanned again, so the pieces are those of the text as written.
    size_t pos = 0;
    while (true) {
      const size_t open = text.find(u'［', pos);
      if (open == ustring::npos) break;
      const size_t close = text.find(u'］', open + 1);
      if (close == ustring::npos) break;
      plan->embeds.push_back(
          {text.substr(pos, open - pos), text.substr(open + 1, close - open - 1), nullptr});
      pos = close + 1;
    }
    plan->embedTail = text.substr(pos);
    return plan;
  }
  if (literal) {
    plan->kind = Plan::kLiteral;
    plan->value = text.substr(1, text.size() - 2);
    return plan;
  }
  // Arithmetic: an operator anywhere but in the last position, outside 「」 and （）.
  if (text.size() >= 2 && text.find_first_of(kOperators) < text.size() - 1) {
    const BracketMap brackets(text, u"「（", u"」）");
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (kOperators.find(text[i]) != ustring_view::npos && !brackets.Inside(i + 1)) {
        plan->kind = Plan::kArithmetic;
        plan->program = PrepareCalculation(text);
        return plan;
      }
    }
  }
  plan->kind = Plan::kResolve;
  plan->name = text;
  plan->itselfNumber = ParseNumber(text);
  if (text.back() == u'）' || text.back() == u')') {
    size_t open = text.find(u'（');
    if (open == ustring::npos) open = text.find(u'(');
    if (open == 0) {
      plan->kind = Plan::kInner;
      plan->value = text.substr(1, text.size() - 2);
    } else if (open != ustring::npos) {
      plan->name = text.substr(0, open);
      plan->args = text.substr(open + 1, text.size() - open - 2);
    }
  }
  plan->mayNameProperty = plan->name.find(u'の') != ustring::npos;
  return plan;
}

PlanPointer PlanFor(const ustring& text) {
  return Plans().Get(text, [&] { return MakePlan(text); });
}

ustring EvaluateWith(const Plan& plan);

// The value of a planned text as Evaluate gives it, with the plan made once and kept in `kept`.
ustring EvaluateKept(const ustring& text, PlanPointer& kept) {
  if (TooDeep()) return {};
  DepthGuard guard;
  if (!kept) kept = PlanFor(text);
  return EvaluateWith(*kept);
}

// A text with its "［name］" replaced by their values. A name that evaluates to itself (no such
// name) or a bare number disappears. The brackets of a literal are left out: a literal's first
// and last characters are never inside a "［］".
ustring Substitute(const Plan& plan) {
  ustring out;
  out.reserve(plan.trimmed.size() + 16);
  for (size_t k = 0; k < plan.embeds.size(); ++k) {
    const EmbeddedPiece& piece = plan.embeds[k];
    out += ustring_view(piece.before).substr(plan.literal && k == 0 ? 1 : 0);
    ustring value = EvaluateKept(piece.inner, piece.plan);
    // Evaluate leaves the caller's text trimmed: the value is compared with that.
    const bool trimmed = piece.plan && piece.plan->changesText;
    if (value == (trimmed ? piece.plan->trimmed : piece.inner)) value.clear();
    out += value;
  }
  ustring_view tail = plan.embedTail;
  if (plan.literal) {
    if (plan.embeds.empty()) tail.remove_prefix(1);
    tail.remove_suffix(1);
  }
  out += tail;
  return out;
}

// The value of a name, with or without arguments. A procedure leaves its result in それ and
// `inLastResult` says so: the caller reads it from there, as a number when it calculates.
// `itself` is set when nothing answered to the name, which is then its own value.
ustring Resolve(const Plan& plan, bool& inLastResult, bool* itself = nullptr) {
  const ustring& name = plan.name;
  const ustring& args = plan.args;
  if (const Variable* variable = FindVariable(name, plan.site)) {
    if (args.empty()) return variable->Value();
    if (!plan.index) plan.index = LocalRef<const ArgumentPieces>::Make(args);
    // Held here: reading evaluates the index, which may drop this plan.
    const LocalRef<const ArgumentPieces> index = plan.index;
    return ReadVariable(*variable, args, index.get());
  }
  if (args.empty() && contextConstants) {
    if (const ustring* constant = contextConstants->Find(name)) return *constant;
  }
  if (!plan.notAFunction) {
    bool notFound = false;
    ustring result = functionCaller(name, args, notFound, &plan.function);
    if (!notFound) return result;
    plan.notAFunction = true;
  }
  if (propertyReader && plan.mayNameProperty) {
    ustring property;
    if (propertyReader(name, args, property)) return property;
  }
  // The body counts the nesting of its own expressions from 0: recursion through procedures used
  // as values is bounded by the limit of calls, not by the nesting of one expression.
  const int callerDepth = evaluationDepth;
  evaluationDepth = 0;
  const bool called = procedureCaller(name, args, &plan.procedureArguments, &plan.procedure);
  evaluationDepth = callerDepth;
  if (called) {
    inLastResult = true;
    return {};
  }
  if (!args.empty())
    ShowCatalogueError(ErrorId::UnknownFunctionOrArray, kIconInformation, plan.trimmed);
  if (itself) *itself = true;
  return plan.trimmed;
}

}  // namespace

namespace {

ustring EvaluateWith(const Plan& plan) {
  switch (plan.kind) {
    case Plan::kNumber:
      return plan.value;
    case Plan::kEmpty:
      return {};
    case Plan::kConcat: {
      ustring result;
      for (size_t k = 0; k < plan.parts.size(); ++k) {
        result += EvaluateKept(plan.parts[k], plan.partPlans[k]);
      }
      return result;
    }
    case Plan::kEmbed:
      return Substitute(plan);
    case Plan::kLiteral:
      return plan.value;
    case Plan::kArithmetic:
      return NumberToText(Calculate(*plan.program));
    case Plan::kInner: {
      ustring inner = plan.value;
      return Evaluate(inner);
    }
    case Plan::kResolve: {
      bool inLastResult = false;
      ustring value = Resolve(plan, inLastResult);
      return inLastResult ? Values().LastResult.Value() : value;
    }
  }
  return plan.trimmed;
}

}  // namespace

ustring Evaluate(ustring& text) {
  if (TooDeep()) return {};
  DepthGuard guard;
  const PlanPointer plan = PlanFor(text);
  if (plan->changesText) text = plan->trimmed;
  return EvaluateWith(*plan);
}

EvaluationPlanRef PlanEvaluation(const ustring& text) {
  return PlanFor(text);
}

ustring EvaluatePlanned(const EvaluationPlan& plan, ustring_view text) {
  if (TooDeep()) return {};
  DepthGuard guard;
  return EvaluateWith(plan);
}

bool EvaluatePlannedNumber(const EvaluationPlan& plan, ustring_view text, double& out) {
  if (TooDeep()) return false;
  DepthGuard guard;
  std::optional<double> number;
  if (plan.kind == Plan::kResolve) {
    bool inLastResult = false;
    bool itself = false;
    const ustring value = Resolve(plan, inLastResult, &itself);
    if (inLastResult) return Values().LastResult.NumberInto(out);
    number = itself ? plan.itselfNumber : ParseNumber(value);
  } else {
    number = ParseNumber(EvaluateWith(plan));
  }
  if (!number) return false;
  out = *number;
  return true;
}

void EvaluatePlannedInto(Variable& variable, const EvaluationPlan& plan, ustring_view text) {
  if (TooDeep()) {
    variable.Clear();
    return;
  }
  DepthGuard guard;
  if (plan.kind == Plan::kArithmetic) {
    variable.SetCalculated(Calculate(*plan.program));
    return;
  }
  if (plan.kind == Plan::kResolve) {
    if (plan.args.empty()) {
      // A variable's value as it is, its number included.
      if (const Variable* found = FindVariable(plan.name, plan.site)) {
        if (found != &variable) variable.CopyFrom(*found);
        return;
      }
    }
    bool inLastResult = false;
    ustring value = Resolve(plan, inLastResult);
    Variable& result = Values().LastResult;
    if (!inLastResult) {
      variable.Set(std::move(value));
    } else if (&variable != &result) {
      variable.CopyFrom(result);
    }
    return;
  }
  variable.Set(EvaluateWith(plan));
}

ustring EvaluateWithConstants(int tableNumber, ustring_view text) {
  static std::unordered_map<int, std::unique_ptr<NameTableConstants>> tables;
  auto& table = tables[tableNumber];
  if (!table) {
    table = std::make_unique<NameTableConstants>();
    const ustring& lines = ResourceTableText(tableNumber);
    size_t begin = 0;
    while (begin < lines.size()) {
      size_t end = lines.find(kCRLF, begin);
      if (end == ustring::npos) end = lines.size();
      const ustring_view line = ustring_view(lines).substr(begin, end - begin);
      if (const size_t equals = line.find(u'='); equals != ustring_view::npos) {
        table->Add(line.substr(0, equals), ustring(line.substr(equals + 1)));  // first line wins
      }
      begin = end + 2;
    }
  }
  const NameTableConstants* saved = contextConstants;
  contextConstants = table.get();
  ustring copy(text);
  ustring value;
  try {
    value = Evaluate(copy);
  } catch (...) {
    contextConstants = saved;
    throw;
  }
  contextConstants = saved;
  return value;
}

bool PlannedInteger(const EvaluationPlan& plan, double& out) {
  // Nested too deeply, a text stays as written: the caller takes the long way.
  if (evaluationDepth >= kMaxEvaluationDepth) return false;
  if (plan.kind == Plan::kNumber) {
    if (!plan.integer) return false;
    out = *plan.integer;
    return true;
  }
  if (plan.kind != Plan::kResolve || !plan.args.empty()) return false;
  const Variable* variable = FindVariable(plan.name, plan.site);
  return variable && variable->NumberInto(out) && IsExactInteger(out);
}

bool EvaluatePlannedInteger(const EvaluationPlan& plan, double& number, ustring& text) {
  if (TooDeep()) {
    text.clear();
    return false;
  }
  DepthGuard guard;
  if (plan.kind != Plan::kResolve) {
    text = EvaluateWith(plan);
    return false;
  }
  bool inLastResult = false;
  bool itself = false;
  text = Resolve(plan, inLastResult, &itself);
  if (inLastResult) {
    text = Values().LastResult.Value();
    return false;
  }
  if (!itself || !plan.itselfNumber || !IsExactInteger(*plan.itselfNumber)) return false;
  number = *plan.itselfNumber;
  return true;
}

void EvaluateInto(Variable& variable, const ustring& text) {
  EvaluatePlannedInto(variable, *PlanFor(text), text);
}

bool TryQuickAssignment(ustring_view target, const EvaluationPlan& value,
                        VariableSite* targetSite) {
  // A target that found its variable before is a plain name.
  const bool foundBefore = targetSite && targetSite->generation == variableGeneration;
  if (!foundBefore && target.find_first_of(u"（(") != ustring_view::npos) return false;
  const Plan* plan = &value;
  if (plan->kind == Plan::kArithmetic) {
    // Not a level of its own: the operands that can nest are evaluated through the guarded paths.
    StoreNumber(target, Calculate(*plan->program), targetSite);
    return true;
  }
  if (plan->kind != Plan::kConcat) return false;
  PlanPointer& first = plan->partPlans.front();
  if (!first) first = PlanFor(plan->parts.front());
  if (first->kind != Plan::kResolve || !first->args.empty() ||
      !EqualsIgnoreCase(first->name, target)) {
    return false;
  }
  auto find = [&] { return targetSite ? FindVariable(target, *targetSite) : FindVariable(target); };
  Variable* variable = find();
  if (!variable) return false;
  ustring tail;
  std::optional<ustring> before;
  {
    AppendWatch watch(variable);
    for (size_t i = 1; i < plan->parts.size(); ++i) {
      tail += EvaluateKept(plan->parts[i], plan->partPlans[i]);
    }
    before = watch.Saved();
  }
  if (!before && find() == variable) {
    variable->Append(tail);
  } else {
    // The pieces changed the variable, or what the name refers to: store the long way.
    StoreVariable(target, (before ? *before : variable->Value()) + tail);
  }
  return true;
}

void ClearContextConstants() {
  contextConstants = nullptr;
}

void SetFunctionCaller(FunctionCaller caller) {
  functionCaller = caller;
}

void SetProcedureCaller(ProcedureCaller caller) {
  procedureCaller = caller;
}

void SetPropertyReader(PropertyReader reader) {
  propertyReader = reader;
}

void AssignValue(ustring_view target, const ustring& valueText, EvaluationPlanRef* kept,
                 VariableSite* targetSite, LocalRef<const ArgumentPieces>* targetIndex) {
  // A plan kept by the statement stays with it for good, though the value may run this same
  // statement again; one found by its text is held here, as the cache may let it go meanwhile.
  EvaluationPlanRef held;
  if (kept && !*kept) *kept = PlanEvaluation(valueText);
  if (!kept) held = PlanEvaluation(valueText);
  const EvaluationPlan& plan = kept ? **kept : *held;
  if (TryQuickAssignment(target, plan, targetSite)) return;
  StoreVariable(target, EvaluatePlanned(plan, valueText), targetIndex);
}

}  // namespace wagora
