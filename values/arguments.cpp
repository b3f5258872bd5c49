// Argument lists: top-level commas and the pieces they cut.
#include "values/arguments.h"

#include <algorithm>
#include <optional>

#include "values/brackets.h"
#include "values/evaluate.h"

namespace wagora {

namespace {

// The characters that separate arguments: NormalizeSeparators makes each of them a comma.
bool IsComma(char16_t c) {
  return c == u',' || c == u'、' || c == u'，';
}

}  // namespace

std::vector<ustring_view> CutArgumentViews(ustring_view text) {
  // One look at every character tells how many pieces there can be, and whether a bracket may
  // shield a comma: most texts have no opening bracket, and need no map of them.
  size_t commas = 0;
  bool opener = false;
  for (const char16_t c : text) {
    if (IsComma(c)) {
      ++commas;
    } else if (c == u'（' || c == u'「') {
      opener = true;
    }
  }
  std::vector<ustring_view> pieces;
  pieces.reserve(commas + 1);
  if (commas > 0) {
    std::optional<BracketMap> brackets;
    if (opener) brackets.emplace(text, u"（「", u"）」");
    size_t begin = 0;
    for (size_t k = 1; k < text.size(); ++k) {
      if (IsComma(text[k]) && !(brackets && brackets->Inside(k + 1))) {
        pieces.push_back(text.substr(begin, k - begin));
        begin = k + 1;
      }
    }
    text.remove_prefix(begin);
  }
  pieces.push_back(text);
  return pieces;
}

std::vector<ustring> CutArguments(ustring_view text) {
  const std::vector<ustring_view> views = CutArgumentViews(text);
  return std::vector<ustring>(views.begin(), views.end());
}

ustring ArgumentPieces::Evaluate(size_t index) const {
  if (plans_.empty()) plans_.resize(pieces_.size());
  if (!plans_[index]) plans_[index] = PlanEvaluation(pieces_[index]);
  // The plan stays where it is while it runs: a slot, once filled, is never filled again.
  return EvaluatePlanned(*plans_[index], pieces_[index]);
}

}  // namespace wagora
