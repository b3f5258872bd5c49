// Evaluate: literals, concatenation, embedding and name resolution.
#include "values/evaluate.h"

#include "engine/errors.h"
#include "engine/procedures.h"
#include "engine/wgt.h"
#include "values/brackets.h"
#include "values/variables.h"

namespace wagora {

namespace {

// Nested brackets and concatenations recurse; past this depth a text evaluates to itself so that
// a pathological line cannot exhaust the stack.
constexpr int kMaxEvaluationDepth = 400;
int evaluationDepth = 0;

struct DepthGuard {
  DepthGuard() { ++evaluationDepth; }
  ~DepthGuard() { --evaluationDepth; }
};

bool IsLiteral(ustring_view text) {
  return text.size() >= 2 && text.front() == u'「' && text.back() == u'」';
}

ustring Substitute(ustring_view text) {
  ustring out(text);
  size_t pos = 0;
  while (true) {
    const size_t open = out.find(u'［', pos);
    if (open == ustring::npos) break;
    const size_t close = out.find(u'］', open + 1);
    if (close == ustring::npos) break;
    ustring inner = out.substr(open + 1, close - open - 1);
    ustring value = Evaluate(inner);
    if (value == inner) value.clear();  // an unknown name or a bare number disappears
    out.replace(open, close - open + 1, value);
    pos = open + value.size();  // an inserted value is never scanned again
  }
  return out;
}

ustring Resolve(const ustring& whole, const ustring& name, const ustring& args) {
  if (args.empty()) {
    if (auto value = ReadVariable(name)) return *value;
  }
  if (CallProcedure(name, args, CallForm::kFunction, nullptr)) return Engine().LastResult;
  if (!args.empty()) ShowNumberedError(6, kIconInformation, whole);
  return whole;
}

}  // namespace

bool IsNumericLiteral(ustring_view text) {
  size_t i = 0;
  size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  while (n > i && text[n - 1] == u' ') --n;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    size_t exponentDigits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  return i == n;
}

ustring Evaluate(ustring& text) {
  if (evaluationDepth >= kMaxEvaluationDepth) return text;
  DepthGuard guard;
  if (text.size() >= 2 && ((text.front() == u'(' && text.back() == u')') ||
                           (text.front() == u'（' && text.back() == u'）'))) {
    ustring inner = text.substr(1, text.size() - 2);
    if (IsNumericLiteral(inner)) {
      text = inner;
      return text;
    }
  }
  if (IsNumericLiteral(text)) return text;
  text = TrimAllBlanks(text);
  if (text.empty()) return {};

  // Concatenation splits at the first "＆" only; the right side splits again at its own first one,
  // judged by its own brackets. The parts are walked here one after another, with one bracket
  // table for the text, instead of nesting one evaluation per "＆".
  if (const size_t amp = text.find(u'＆'); amp != ustring::npos) {
    const SliceBrackets brackets(text, u"（(「", u"）)」");
    if (!brackets.Inside(0, text.size(), amp + 1)) {
      ustring left = text.substr(0, amp);
      ustring result = Evaluate(left);
      size_t start = amp + 1;
      while (true) {
        size_t begin = start;
        while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'　')) ++begin;
        const size_t next = text.find(u'＆', begin);
        if (next == ustring::npos || brackets.Inside(begin, text.size(), next + 1) ||
            IsNumericLiteral(ustring_view(text).substr(start))) {
          ustring rest = text.substr(start);
          result += Evaluate(rest);
          return result;
        }
        ustring part = text.substr(begin, next - begin);
        result += Evaluate(part);
        start = next + 1;
      }
    }
  }

  const bool literal = IsLiteral(text);
  const size_t embed = text.find(u'［');
  if (embed != ustring::npos && (literal || !IsInsideBrackets(text, embed + 1, u"（(", u"）)"))) {
    const ustring substituted = Substitute(text);
    if (literal && substituted.size() >= 2) return substituted.substr(1, substituted.size() - 2);
    return substituted;
  }
  if (literal) return text.substr(1, text.size() - 2);

  ustring name = text;
  ustring args;
  if (text.back() == u'）' || text.back() == u')') {
    size_t open = text.find(u'（');
    if (open == ustring::npos) open = text.find(u'(');
    if (open == 0) {
      ustring inner = text.substr(1, text.size() - 2);
      return Evaluate(inner);
    }
    if (open != ustring::npos) {
      name = text.substr(0, open);
      args = text.substr(open + 1, text.size() - open - 2);
    }
  }
  return Resolve(text, name, args);
}

}  // namespace wagora
