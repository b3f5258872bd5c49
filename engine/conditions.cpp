// The もし statement in its single-line and block forms, and condition texts.
#include "engine/conditions.h"

#include <memory>
#include <optional>

#include "encoding/cp932.h"
#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/wgt.h"
#include "platform/file_system.h"
#include "platform/os.h"
#include "platform/text_services.h"
#include "prepare/prepare.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/text_cache.h"
#include "values/variables.h"

namespace wagora {

namespace {

ObjectExistsQuery objectExists = nullptr;

// 1-based InStr from a 1-based start; 0 when not found.
size_t Find(ustring_view text, ustring_view searched, size_t start = 1) {
  if (start == 0) start = 1;
  if (start > text.size() + 1) return 0;
  const size_t hit = text.find(searched, start - 1);
  return hit == ustring_view::npos ? 0 : hit + 1;
}

// Characters from a 1-based position (like Mid without a length).
ustring MidFrom(ustring_view text, size_t position) {
  if (position == 0) position = 1;
  if (position > text.size()) return {};
  return ustring(text.substr(position - 1));
}

ustring Mid(ustring_view text, size_t position, long length) {
  if (position == 0) position = 1;
  if (length <= 0 || position > text.size()) return {};
  return ustring(text.substr(position - 1, static_cast<size_t>(length)));
}

std::optional<double> NumberOrEmpty(const ustring& text, bool& isEmpty) {
  isEmpty = text.empty();
  return ParseNumber(text);
}

// Both sides numbers (or empty) and different as texts: compare them as canonical numbers.
void Canonicalise(ustring& a, ustring& b) {
  bool aEmpty, bEmpty;
  const auto na = NumberOrEmpty(a, aEmpty);
  const auto nb = NumberOrEmpty(b, bEmpty);
  if ((na || aEmpty) && (nb || bEmpty) && a != b) {
    a = NumberToText(na.value_or(0));
    b = NumberToText(nb.value_or(0));
  }
}

// The order of two numbers by one of the comparison modes 0 to 5.
bool CompareNumbers(int mode, double x, double y) {
  switch (mode) {
    case kEqual:
      return x == y;
    case kNotEqual:
      return x != y;
    case kGreater:
      return x > y;
    case kLess:
      return x < y;
    case kGreaterOrEqual:
      return x >= y;
    default:
      return x <= y;
  }
}

// Comparisons whose sides are the same text, or read as integers that their canonical texts
// give back exactly, decided without writing those texts. Nothing when the long way is needed.
std::optional<bool> CompareQuickly(int mode, const ustring& left, const ustring& right) {
  const auto a = ParseNumber(left);
  if (left == right) {
    if (mode == kEqual || mode == kNotEqual) return mode == kEqual;
    return !a || CompareNumbers(mode, *a, *a);  // an order between texts that are not numbers holds
  }
  const auto b = ParseNumber(right);
  if ((!a && !left.empty()) || (!b && !right.empty())) return std::nullopt;
  const double x = a.value_or(0);
  const double y = b.value_or(0);
  if (!IsExactInteger(x) || !IsExactInteger(y)) return std::nullopt;
  return CompareNumbers(mode, x, y);
}

bool AllCodesIn(ustring_view text, uint16_t low, uint16_t high) {
  for (char16_t c : text) {
    const uint16_t code = Cp932CodeOf(c);
    if (code < low || code > high) return false;
  }
  return true;
}

// Set by a block that ran to the end of its unit without finding its もし終わり, for the block
// around it, which then has no end either.
bool ranPastEnd = false;

// Whether a jump to `target` stays in the block whose statements start at `begin` at `level`.
bool JumpStaysInBlock(const std::vector<int32_t>& depths, size_t begin, int level, size_t target) {
  if (target < begin || target >= depths.size()) return false;
  for (size_t k = begin; k <= target; ++k) {
    if (depths[k] < level) return false;
  }
  return true;
}

// Runs the statements of a block from `begin` at level `level`; `active` says whether the
// current branch runs.
void RunBlock(Wgt& engine, size_t begin, int level, bool active) {
  auto& unit = engine.Context.Units[engine.CurrentUnit];
  auto& statements = unit.Statements;
  size_t b = begin;
  while (true) {
    if (b >= statements.size() || b >= unit.BlockDepth.size()) {
      // The analysis of the unit has reported the missing end already, with the header's line.
      if (!unit.BlockEndMissing) ShowCatalogueError(ErrorId::MissingIfEnd, kIconInformation);
      // Whatever runs this block goes on after the last statement too. Left where it was, a
      // block around this one would run again what this block has just run, once more for every
      // level of nesting.
      engine.CurrentIndex = static_cast<int32_t>(statements.size()) - 1;
      engine.JumpPending = true;
      ranPastEnd = true;
      return;
    }
    const int depth = unit.BlockDepth[b];
    const ustring text = statements[b].Text;
    bool runIt = false;
    if (depth == level) {
      if (text == u"もし終わり") break;
      if (text == u"他なら" || text == u"でないなら") {
        if (active) break;
        active = true;
      } else if (StartsWith(text, u"他でもし")) {
        if (!active) {
          engine.CurrentIndex = static_cast<int32_t>(b);
          ExecuteIf(engine, MidFrom(text, 5));
        }
        break;
      } else {
        runIt = active;
      }
    } else if (depth > level) {
      runIt = active;
    }
    if (runIt) {
      engine.CurrentIndex = static_cast<int32_t>(b);
      ranPastEnd = false;
      Execute(engine, statements[b]);
      // Passed on as it is: the jump past the last statement and the flag for the blocks around.
      // A jump that something in between consumed (a procedure body that ended) stays inside it.
      if (ranPastEnd && engine.JumpPending) return;
      if (engine.JumpPending) {
        if (engine.LabelJump) {
          const auto& depths = engine.Context.Units[engine.CurrentUnit].BlockDepth;
          if (!JumpStaysInBlock(depths, begin, level, static_cast<size_t>(engine.CurrentIndex))) {
            return;
          }
          engine.LabelJump = false;
        }
        engine.JumpPending = false;
        b = static_cast<size_t>(engine.CurrentIndex);
      }
    }
    if (engine.StopRequested || engine.ExitProcedure || engine.ExitIf) break;
    ++b;
  }
  if (engine.StopRequested) return;
  engine.ExitIf = false;
  // Re-read the unit: a statement of the block may have added units.
  const auto& depths = engine.Context.Units[engine.CurrentUnit].BlockDepth;
  size_t next = b;
  while (next < depths.size() && depths[next] != level - 1) ++next;
  engine.CurrentIndex = static_cast<int32_t>(next) - 1;
  engine.JumpPending = true;
}

// The groups ［…］ of a compound condition, left to right.
std::vector<ustring> Groups(ustring_view text) {
  std::vector<ustring> groups;
  const BracketMap shields(text, u"「（(", u"」）)");
  size_t at = 0;
  while (true) {
    size_t open = text.find(u'［', at);
    while (open != ustring_view::npos && shields.Inside(open + 1))
      open = text.find(u'［', open + 1);
    if (open == ustring_view::npos) break;
    size_t close = text.find(u'］', open + 1);
    while (close != ustring_view::npos && shields.Inside(close + 1)) {
      close = text.find(u'］', close + 1);
    }
    if (close == ustring_view::npos) break;
    groups.emplace_back(text.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return groups;
}

}  // namespace

void SetObjectExistsQuery(ObjectExistsQuery query) {
  objectExists = query;
}

namespace {

// What a もし statement's text says, worked out once per text: the condition, its mode, and the
// then- and else-parts with their statements, which keep their resolved handlers like any other
// statement that runs again.
// How a condition text reads, worked out once per text and mode: where its sign is, what it
// compares, and the texts to evaluate at each use.
struct ConditionPlan {
  bool valid = false;
  int mode = kEqual;
  bool keyword = false;
  ustring leftText;
  ustring rightText;  // evaluated unless a keyword or a range/alternative replaced it
  ustring pattern;
  ustring lowText;  // range and alternatives
  ustring highText;
  // The plans of the texts above, kept so that each use evaluates them at once.
  EvaluationPlanRef left, right, low, high;
};

ConditionPlan MakeConditionPlan(int mode, ustring_view text) {
  ConditionPlan plan;
  size_t sign = 0;
  size_t signLength = 0;
  if (mode == kEqual) {
    static const std::pair<ustring_view, int> kSigns[] = {
        {u"＞＝", kGreaterOrEqual},
        {u"＜＝", kLessOrEqual},
        {u"＜＞", kNotEqual},
        {u"！＝", kNotEqual},
        {u"＞", kGreater},
        {u"＜", kLess},
        {u"＝", kEqual},
    };
    for (const auto& [candidate, candidateMode] : kSigns) {
      if (const size_t at = text.find(candidate); at != ustring_view::npos) {
        sign = at + 1;
        signLength = candidate.size();
        mode = candidateMode;
        break;
      }
    }
  }
  if (sign == 0) {
    for (const ustring_view separator : {u"は、", u"は ", u"が ", u"が、"}) {
      if (const size_t at = text.find(separator); at != ustring_view::npos) {
        sign = at + 1;
        signLength = 2;
        break;
      }
    }
  }
  if (sign == 0) return plan;
  plan.valid = true;
  plan.leftText = ustring(text.substr(0, sign - 1));
  const ustring rightText(text.substr(sign - 1 + signLength));
  if (rightText.size() >= 2 && rightText.front() == u'"' && rightText.back() == u'"') {
    plan.keyword = true;
    plan.pattern = rightText.substr(1, rightText.size() - 2);
    static const std::pair<ustring_view, int> kKeywords[] = {
        {u"存在する", kExists},   {u"ファイル", kFile},    {u"フォルダ", kFolder},
        {u"大文字", kUpperCase},  {u"小文字", kLowerCase}, {u"ひらがな", kHiragana},
        {u"カタカナ", kKatakana}, {u"半角", kHalfWidth},   {u"全角", kFullWidth},
        {u"数字", kNumber},       {u"文字", kNotNumber},   {u"オブジェクト", kObjectExists},
    };
    mode = kPattern;
    for (const auto& [word, wordMode] : kKeywords) {
      if (plan.pattern == word) mode = wordMode;
    }
  }
  if (const size_t from = rightText.find(u" から "); from != ustring::npos) {
    mode = kRange;
    plan.lowText = rightText.substr(0, from);
    plan.highText = rightText.substr(from + 4);
  } else if (const size_t either = rightText.find(u" または "); either != ustring::npos) {
    mode = kEitherOf;
    plan.lowText = rightText.substr(0, either);
    plan.highText = rightText.substr(either + 5);
  } else if (!plan.keyword) {
    plan.rightText = rightText;
  }
  plan.mode = mode;
  plan.left = PlanEvaluation(plan.leftText);
  plan.right = PlanEvaluation(plan.rightText);
  plan.low = PlanEvaluation(plan.lowText);
  plan.high = PlanEvaluation(plan.highText);
  return plan;
}

// The key under which a text read in a mode is cached: the text with the mode after it, written
// into `buffer`, which each caller keeps so that a look-up that finds its plan allocates nothing.
ustring_view KeyWithMode(ustring& buffer, ustring_view text, int mode) {
  buffer.assign(text);
  buffer.push_back(static_cast<char16_t>(mode));
  return buffer;
}

LocalRef<const ConditionPlan> ConditionPlanFor(int mode, ustring_view text) {
  static TextCache<const ConditionPlan> plans;
  static ustring key;
  return plans.Get(KeyWithMode(key, text, mode), [&] {
    return LocalRef<const ConditionPlan>::Make(MakeConditionPlan(mode, text));
  });
}

// A condition text with its ［…］ groups (or as one condition), each group planned.
struct CompoundPlan {
  std::vector<LocalRef<const ConditionPlan>> conditions;
  bool grouped = false;
};

LocalRef<const CompoundPlan> CompoundPlanFor(ustring_view text, int mode) {
  static TextCache<const CompoundPlan> plans;
  static ustring key;
  return plans.Get(KeyWithMode(key, text, mode), [&] {
    auto plan = LocalRef<CompoundPlan>::Make();
    const ustring first = ExtractBracketed(text, u'［', u'］');
    if (first != text && !first.empty()) {
      plan->grouped = true;
      for (const ustring& group : Groups(text)) {
        plan->conditions.push_back(ConditionPlanFor(mode, group));
      }
    } else {
      plan->conditions.push_back(ConditionPlanFor(mode, text));
    }
    return plan;
  });
}

bool EvaluatePlannedCondition(const ConditionPlan& plan);

bool EvaluateCompound(const CompoundPlan& plan, bool anyOf) {
  if (!plan.grouped) return EvaluatePlannedCondition(*plan.conditions.front());
  for (const auto& condition : plan.conditions) {
    const bool value = EvaluatePlannedCondition(*condition);
    if (anyOf && value) return true;
    if (!anyOf && !value) return false;
  }
  return !anyOf;
}

}  // namespace

struct IfStatementPlan {
  std::optional<ErrorId> message;  // when the text is not a valid もし statement
  ustring condition;
  int mode = kEqual;
  bool anyOf = false;
  bool inverted = false;  // the block form written with でないなら
  ustring thenPart;
  ustring elsePart;
  LocalRef<const CompoundPlan> compound;
  std::unique_ptr<StatementRecord> thenRecord;
  std::unique_ptr<StatementRecord> elseRecord;
};

namespace {

using IfPlan = IfStatementPlan;

LocalRef<IfPlan> MakeIfPlan(const ustring& object) {
  auto plan = LocalRef<IfPlan>::Make();
  ustring r = object;
  for (auto& c : r) {
    if (c == u'　') c = u' ';
  }
  size_t n = Find(r, u"なら");
  if (n == 0) {
    plan->message = ErrorId::IfSyntax;
    return plan;
  }
  const size_t s = ustring_view(r).substr(0, n).rfind(u' ');
  if (s == ustring_view::npos) {
    plan->message = ErrorId::MissingSpace;
    return plan;
  }
  const size_t sPos = s + 1;  // 1-based
  plan->condition = r.substr(0, sPos - 1);
  ustring word = Mid(r, sPos + 1, static_cast<long>(n) - static_cast<long>(sPos) - 1);
  if (word == u"より上") {
    plan->mode = kGreater;
  } else if (word == u"より下") {
    plan->mode = kLess;
  } else if (word == u"以上") {
    plan->mode = kGreaterOrEqual;
  } else if (word == u"以下") {
    plan->mode = kLessOrEqual;
  } else if (word == u"のどれか") {
    plan->anyOf = true;
  } else if (word.empty() || word == u"でない") {
    word.clear();
  } else {
    plan->message = ErrorId::IfSyntax;
    return plan;
  }
  const size_t d = Find(object, u"でないなら");
  if (d > 0 && word.empty() && n == d + 3) {
    n = Find(r, u"なら", d + 4);
  } else {
    n -= word.size();
  }
  const size_t w = word.size();
  if (d == 0) {
    plan->thenPart = MidFrom(object, n + w + 3);
  } else if (n == 0) {
    plan->elsePart = MidFrom(object, d + 6);
  } else if (n < d) {
    plan->thenPart =
        Mid(object, n + w + 3, static_cast<long>(d) - 1 - static_cast<long>(n + w + 3));
    plan->elsePart = MidFrom(object, d + 6);
  } else {
    plan->elsePart =
        Mid(object, d + 6 + w, static_cast<long>(n) - static_cast<long>(d + 6 + w) - 1);
    plan->thenPart = MidFrom(object, n + w + 3);
  }
  plan->inverted = d > 0;
  plan->compound = CompoundPlanFor(plan->condition, plan->mode);
  if (!plan->thenPart.empty())
    plan->thenRecord = std::make_unique<StatementRecord>(Classify(plan->thenPart));
  if (!plan->elsePart.empty())
    plan->elseRecord = std::make_unique<StatementRecord>(Classify(plan->elsePart));
  return plan;
}

LocalRef<const IfPlan> IfPlanFor(const ustring& object) {
  static TextCache<const IfPlan> plans;
  return plans.Get(object, [&] { return MakeIfPlan(object); });
}

}  // namespace

namespace {

// The caller keeps the plan alive while it runs.
void RunIf(Wgt& engine, const IfPlan& plan) {
  if (plan.message) {
    ShowCatalogueError(*plan.message, kIconWarning);
    return;
  }
  bool result = EvaluateCompound(*plan.compound, plan.anyOf);
  if (plan.thenRecord || plan.elseRecord) {
    StatementRecord* chosen = result ? plan.thenRecord.get() : plan.elseRecord.get();
    if (chosen) Execute(engine, *chosen);
    return;
  }
  if (plan.inverted) result = !result;
  if (engine.CurrentUnit < 0 ||
      static_cast<size_t>(engine.CurrentUnit) >= engine.Context.Units.size()) {
    return;
  }
  const auto& depths = engine.Context.Units[engine.CurrentUnit].BlockDepth;
  const size_t e = static_cast<size_t>(engine.CurrentIndex);
  if (e >= depths.size()) return;
  int level = depths[e] + 1;
  if (e + 1 < depths.size() && depths[e + 1] == depths[e]) level = depths[e];
  RunBlock(engine, e + 1, level, result);
}

}  // namespace

void ExecuteIf(Wgt& engine, const ustring& object) {
  // Held here: the statements it runs may empty the cache of plans.
  const LocalRef<const IfPlan> plan = IfPlanFor(object);
  RunIf(engine, *plan);
}

void ExecuteIf(Wgt& engine, StatementRecord& record) {
  // The record keeps its plan for good, and records outlive their runs.
  if (!record.IfPlan) record.IfPlan = IfPlanFor(record.Object);
  RunIf(engine, *record.IfPlan);
}

bool EvaluateCompoundCondition(ustring_view text, int mode, bool anyOf) {
  // Held here: evaluating the conditions may run this same text again.
  const LocalRef<const CompoundPlan> plan = CompoundPlanFor(text, mode);
  return EvaluateCompound(*plan, anyOf);
}

bool EvaluateCondition(int mode, ustring_view text) {
  // Held here: evaluating the operands may run this same condition again.
  const LocalRef<const ConditionPlan> plan = ConditionPlanFor(mode, text);
  return EvaluatePlannedCondition(*plan);
}

namespace {

bool EvaluatePlannedCondition(const ConditionPlan& plan) {
  if (!plan.valid) {
    ShowCatalogueError(ErrorId::UnreadableCondition, kIconWarning);
    return false;
  }
  const int mode = plan.mode;
  // Two integers (a variable holding one, or one written as a number) compare as numbers
  // whatever their texts: equal texts hold equal numbers, and different texts of numbers are
  // compared by their canonical texts, which for integers is the same as comparing the numbers.
  // The right side is then evaluated first, which nobody can tell: the left runs nothing.
  std::optional<ustring> rightFirst;
  if (mode >= kEqual && mode <= kLessOrEqual) {
    double x, y;
    if (PlannedInteger(*plan.left, x)) {
      if (PlannedInteger(*plan.right, y)) return CompareNumbers(mode, x, y);
      if (!plan.keyword && EvaluatePlannedInteger(*plan.right, y, rightFirst.emplace())) {
        return CompareNumbers(mode, x, y);
      }
    }
  }
  ustring left = EvaluatePlanned(*plan.left, plan.leftText);
  ustring right;
  ustring pattern = plan.pattern;
  ustring low, high;
  if (mode == kRange || mode == kEitherOf) {
    low = EvaluatePlanned(*plan.low, plan.lowText);
    high = EvaluatePlanned(*plan.high, plan.highText);
  } else if (rightFirst) {
    right = std::move(*rightFirst);
  } else if (!plan.keyword) {
    right = EvaluatePlanned(*plan.right, plan.rightText);
  }
  if (mode >= kEqual && mode <= kLessOrEqual) {
    if (const auto outcome = CompareQuickly(mode, left, right)) return *outcome;
  }
  Canonicalise(left, right);
  const auto leftNumber = ParseNumber(left);
  const auto rightNumber = ParseNumber(right);
  switch (mode) {
    case kEqual:
      return left == right;
    case kNotEqual:
      return left != right;
    case kGreater:
    case kLess:
    case kGreaterOrEqual:
    case kLessOrEqual: {
      if (!leftNumber || !rightNumber) return true;
      return CompareNumbers(mode, *leftNumber, *rightNumber);
    }
    case kRange: {
      const double value = leftNumber.value_or(0);
      const auto lowNumber = ParseNumber(low);
      const auto highNumber = ParseNumber(high);
      return (!lowNumber || value >= *lowNumber) && (!highNumber || value <= *highNumber);
    }
    case kEitherOf: {
      ustring a = left, b = left;
      bool lowEmpty, highEmpty;
      const bool lowOk = NumberOrEmpty(low, lowEmpty).has_value() || lowEmpty;
      const bool highOk = NumberOrEmpty(high, highEmpty).has_value() || highEmpty;
      if (lowOk && highOk) {
        Canonicalise(a, low);
        Canonicalise(b, high);
      }
      return low == a || high == b;
    }
    case kExists:
      return platform::StatusOf(platform::NativePath(left)).exists;
    case kFile:
      return platform::StatusOf(platform::NativePath(left)).isFile;
    case kFolder:
      return !platform::StatusOf(platform::NativePath(left)).isFile;
    case kUpperCase:
    case kLowerCase: {
      if (left.empty() || leftNumber) return false;
      const ustring cased =
          mode == kUpperCase ? platform::ToUpperCase(left) : platform::ToLowerCase(left);
      return left == cased && left != platform::ToFullWidth(left);
    }
    case kHiragana:
      return AllCodesIn(left, 0x829F, 0x82F1);
    case kKatakana:
      return AllCodesIn(left, 0x8340, 0x8396);
    case kHalfWidth:
      return !left.empty() && left == platform::ToHalfWidth(left);
    case kFullWidth:
      return !left.empty() && left == platform::ToFullWidth(left);
    case kNumber:
      return !left.empty() && leftNumber.has_value();
    case kNotNumber:
      return !leftNumber.has_value();
    case kPattern: {
      if (const auto value = ReadVariable(pattern)) pattern = *value;
      return platform::PatternMatches(pattern, left, true).value_or(true);
    }
    case kObjectExists:
      return objectExists && objectExists(left);
  }
  return false;
}

}  // namespace

}  // namespace wagora
