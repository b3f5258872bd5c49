// Calculate: tokenising, conversion to postfix order and evaluation on a stack of doubles.
#include "values/calculate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "values/evaluate.h"
#include "values/number.h"
#include "values/text_cache.h"
#include "values/variables.h"

namespace wagora {

// An operand evaluated at each use: a name, a call, a text.
struct CalculationOperand {
  ustring text;
  bool plainName = false;          // it can only be a name: looked up directly first
  mutable EvaluationPlanRef plan;  // kept once evaluated
  mutable VariableSite site;       // of a plain name
};

// One step of the postfix program. Operators and constants, most of a long expression, keep only
// their number; what an operand needs lies beside the steps.
struct CalculationToken {
  double code = 0;  // operator code, the constant's value, or 0 for an operand to evaluate
  const CalculationOperand* operand = nullptr;  // an operand to evaluate, else none
  bool isOperator = false;
};

struct CalculationProgram {
  std::vector<CalculationToken> tokens;
  std::vector<CalculationOperand> operands;  // never grows once the tokens point into it
  bool binary = false;                       // two operands and an operator, the commonest shape
};

namespace {

enum Code : int { kOperand = 0, kPlus = 1, kMinus, kTimes, kDivide, kPower, kRemainder, kQuotient };

using Token = CalculationToken;
using Operand = CalculationOperand;
using Program = CalculationProgram;

TextCache<const Program>& Programs() {
  static TextCache<const Program> programs;
  return programs;
}

int Precedence(const ustring& token) {
  if (token.size() == 1) {
    switch (token[0]) {
      case u'+':
      case u'-':
        return 1;
      case u'*':
      case u'/':
      case u'\\':
      case u'%':
        return 2;
      case u'^':
        return 3;
    }
  }
  return 4;
}

int OperatorCode(const ustring& token) {
  if (token.size() != 1) return 0;
  switch (token[0]) {
    case u'+':
      return kPlus;
    case u'-':
      return kMinus;
    case u'*':
      return kTimes;
    case u'/':
      return kDivide;
    case u'^':
      return kPower;
    case u'%':
      return kRemainder;
    case u'\\':
      return kQuotient;
  }
  return 0;
}

ustring Normalise(ustring_view text) {
  ustring out(text);
  for (auto& c : out) {
    switch (c) {
      case u'＋':
        c = u'+';
        break;
      case u'－':
        c = u'-';
        break;
      case u'＊':
      case u'×':
        c = u'*';
        break;
      case u'／':
      case u'÷':
        c = u'/';
        break;
      case u'＾':
        c = u'^';
        break;
      case u'（':
        c = u'(';
        break;
      case u'）':
        c = u')';
        break;
      case u'￥':
        c = u'\\';
        break;
      case u'％':
        c = u'%';
        break;
    }
  }
  return out;
}

// Blank-separated token text: operators stand alone, a name followed by "(" and its bracketed
// argument stay one operand, a sign becomes a multiplication by -1.
ustring Tokenise(const ustring& source) {
  ustring s;
  s.reserve(source.size() * 2);
  int depth = 0;
  for (char16_t c : source) {
    const bool special = ustring_view(u"+-*/^%()\\").find(c) != ustring_view::npos;
    if (!special) {
      s.push_back(c);
      continue;
    }
    ustring piece(1, c);
    if (c == u'-' && (s.empty() || EndsWith(s, u"( "))) piece = u"-1 *";
    const bool hasLast = !s.empty();
    const char16_t last = hasLast ? s.back() : u'\0';
    if (piece == u"(" && hasLast && last != u' ') {
      s.push_back(u'（');
      ++depth;
    } else if (piece == u")" && depth >= 1) {
      s.push_back(u'）');
      --depth;
    } else if (depth > 0) {
      s += piece;
    } else {
      if (hasLast && last != u' ') s.push_back(u' ');
      s += piece;
      s.push_back(u' ');
    }
  }
  return s;
}

bool IsPlainName(const ustring& token) {
  for (char16_t c : token) {
    if (ustring_view(u"（）()「」［］＆ 　").find(c) != ustring_view::npos) return false;
  }
  return !token.empty();
}

LocalRef<const Program> Compile(ustring_view text) {
  const ustring spaced = TrimBlanks(Tokenise(Normalise(text)));
  std::vector<ustring> tokens;
  size_t begin = 0;
  while (true) {
    const size_t blank = spaced.find(u' ', begin);
    tokens.push_back(spaced.substr(begin, blank == ustring::npos ? ustring::npos : blank - begin));
    if (blank == ustring::npos) break;
    begin = blank + 1;
  }
  // Postfix order. A token outputs, right to left, the tokens waiting before it that have at
  // least its precedence, back to the nearest waiting "(", and then waits itself; ")" outputs all
  // of them and drops that "(". Once a token has waited down to its own precedence, only tokens
  // of lower precedence wait below it, so above the nearest "(" precedences rise from bottom to
  // top: the tokens a walk back would output always lie on top of one stack, and the conversion
  // takes one pass however long the expression is.
  struct Waiting {
    size_t index;
    int precedence;
    bool open;
  };
  std::vector<Waiting> waiting;
  waiting.reserve(tokens.size());
  std::vector<ustring> output;
  output.reserve(tokens.size());
  auto emit = [&](size_t k) {
    if (!tokens[k].empty()) output.push_back(std::move(tokens[k]));
  };
  for (size_t k = 0; k < tokens.size(); ++k) {
    const ustring& token = tokens[k];
    const bool open = token.size() == 1 && token[0] == u'(';
    const int precedence = Precedence(token);
    // The first token only waits.
    if (k > 0 && token.size() == 1 && token[0] == u')') {
      while (!waiting.empty() && !waiting.back().open) {
        emit(waiting.back().index);
        waiting.pop_back();
      }
      if (!waiting.empty()) waiting.pop_back();
      continue;
    }
    while (!waiting.empty() && !waiting.back().open && waiting.back().precedence >= precedence) {
      emit(waiting.back().index);
      waiting.pop_back();
    }
    waiting.push_back({k, precedence, open});
  }
  while (!waiting.empty()) {
    emit(waiting.back().index);
    waiting.pop_back();
  }
  auto program = LocalRef<Program>::Make();
  program->tokens.reserve(output.size());
  size_t operandCount = 0;
  for (ustring& text : output) {
    Token token;
    if (const int op = OperatorCode(text)) {
      token.code = op;
      token.isOperator = true;
    } else if (IsNumericLiteral(text)) {
      token.code = ToNumber(text);
      text.clear();
    } else {
      ++operandCount;
    }
    program->tokens.push_back(token);
  }
  program->operands.reserve(operandCount);
  for (size_t k = 0; k < output.size(); ++k) {
    Token& token = program->tokens[k];
    if (token.isOperator || output[k].empty()) continue;
    Operand& operand = program->operands.emplace_back();
    operand.plainName = IsPlainName(output[k]);
    operand.text = std::move(output[k]);
    token.operand = &operand;
  }
  const auto& steps = program->tokens;
  program->binary =
      steps.size() == 3 && !steps[0].isOperator && !steps[1].isOperator && steps[2].isOperator;
  return program;
}

// The number an operand contributes into `out`; false when its value does not read as a number.
bool OperandValue(const Operand& operand, double& out) {
  if (operand.plainName) {
    if (const Variable* variable = FindVariable(operand.text, operand.site)) {
      return variable->NumberInto(out);
    }
  }
  if (!operand.plan) operand.plan = PlanEvaluation(operand.text);
  return EvaluatePlannedNumber(*operand.plan, operand.text, out);
}

// One operator step; false when it fails (the left operand then stays).
bool Apply(int op, double left, double right, double& result) {
  switch (op) {
    case kPlus:
      result = left + right;
      break;
    case kMinus:
      result = left - right;
      break;
    case kTimes:
      result = left * right;
      break;
    case kDivide:
      if (right == 0) return false;
      result = left / right;
      break;
    case kPower:
      result = std::pow(left, right);
      break;
    case kRemainder:
    case kQuotient: {
      const auto a = ToInt32(left);
      const auto b = ToInt32(right);
      if (!a || !b || *b == 0) return false;
      const int64_t l = *a;
      const int64_t r = *b;
      result = static_cast<double>(op == kRemainder ? l % r : l / r);
      break;
    }
    default:
      return false;
  }
  return std::isfinite(result);
}

}  // namespace

LocalRef<const CalculationProgram> PrepareCalculation(ustring_view text) {
  return Programs().Get(text, [&] { return Compile(text); });
}

double Calculate(ustring_view text) {
  // Evaluating operands may run procedures that calculate too, and so empty the cache: the
  // program is held here.
  const LocalRef<const Program> program = PrepareCalculation(text);
  return Calculate(*program);
}

namespace {

// Rounded to 15 decimal places; a value that large has no finer digits left to round, and an
// integer is its own rounding.
double Rounded(double value) {
  const double scaled = value * 1e15;
  if (!std::isfinite(scaled)) return 0;
  if (std::fabs(scaled) >= 4503599627370496.0 || IsWholeUnder1e15(value)) return value;
  return std::nearbyint(scaled) / 1e15;
}

// Two operands and an operator need no stack: each operand has a slot of its own that nothing
// used before (an operand that does not read as a number leaves it 0), and a failing step leaves
// the left operand.
double CalculateBinary(const Token& left, const Token& right, const Token& op) {
  double a = 0;
  double b = 0;
  if (!left.operand) {
    a = left.code;
  } else {
    OperandValue(*left.operand, a);
  }
  if (!right.operand) {
    b = right.code;
  } else {
    OperandValue(*right.operand, b);
  }
  double result;
  return Rounded(Apply(static_cast<int>(op.code), a, b, result) ? result : a);
}

}  // namespace

double Calculate(const CalculationProgram& program) {
  if (program.binary) {
    const Token* tokens = program.tokens.data();
    return CalculateBinary(tokens[0], tokens[1], tokens[2]);
  }
  // Short expressions keep their stack in place; long ones on the heap.
  constexpr size_t kInPlace = 32;
  double inPlace[kInPlace];
  std::vector<double> onHeap;
  const size_t slotCount = program.tokens.size() + 1;
  double* slots = inPlace;
  if (slotCount > kInPlace) {
    onHeap.resize(slotCount);
    slots = onHeap.data();
  }
  // Slots at and above `used` have not been written in this evaluation and count as 0; an
  // operand that does not read as a number leaves a used slot as it was.
  long used = 0;
  long h = 0;
  const long size = static_cast<long>(slotCount);
  for (const Token& token : program.tokens) {
    if (token.isOperator) {
      if (h - 2 >= 0 && h - 1 < size) {
        double result;
        if (Apply(static_cast<int>(token.code), slots[h - 2], slots[h - 1], result)) {
          slots[h - 2] = result;
        }
      }
      --h;
      continue;
    }
    if (h >= 0 && h < size) {
      double value;
      if (!token.operand) {
        slots[h] = token.code;
      } else if (OperandValue(*token.operand, value)) {
        slots[h] = value;
      } else if (h >= used) {
        slots[h] = 0;
      }
      if (h >= used) used = h + 1;
    } else if (token.operand) {
      double ignored;
      OperandValue(*token.operand, ignored);  // evaluated all the same: it may call procedures
    }
    ++h;
  }
  if (used == 0) slots[0] = 0;
  return Rounded(slots[0]);
}

}  // namespace wagora
