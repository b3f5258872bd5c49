// Argument lists: top-level commas and the pieces they cut.
#include "values/arguments.h"

#include <algorithm>

#include "values/brackets.h"
#include "values/evaluate.h"

namespace wagora {

namespace {

// Whether the text holds anything that NormalizeSeparators reads as a comma. A text without one
// (the usual single argument) is its own only piece.
bool HasCommaLike(ustring_view text) {
  return text.find_first_of(u",、，") != ustring_view::npos;
}

}  // namespace

std::vector<ustring> CutArguments(ustring_view text) {
  std::vector<ustring> pieces;
  if (!HasCommaLike(text)) {
    pieces.emplace_back(text);
    return pieces;
  }
  // Separators are found in a normalised copy; the pieces are cut from the text as written.
  ustring copy(text);
  NormalizeSeparators(copy);
  std::vector<size_t> separators;  // 0-based indexes of separating commas
  if (copy.find(u',') != ustring::npos) {
    const BracketMap brackets(copy, u"（「", u"）」");
    for (size_t k = 1; k < copy.size(); ++k) {
      if (copy[k] == u',' && !brackets.Inside(k + 1)) separators.push_back(k);
    }
  }
  pieces.reserve(separators.size() + 1);
  size_t begin = 0;
  for (size_t i = 0; i <= separators.size(); ++i) {
    const size_t end = i < separators.size() ? separators[i] : text.size();
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return pieces;
}

ustring ArgumentPieces::Evaluate(size_t index) const {
  if (plans_.empty()) plans_.resize(pieces_.size());
  if (!plans_[index]) plans_[index] = PlanEvaluation(pieces_[index]);
  // The plan stays where it is while it runs: a slot, once filled, is never filled again.
  return EvaluatePlanned(*plans_[index], pieces_[index]);
}

std::vector<ustring> SplitArguments(ustring_view text, bool evaluate, size_t maxPieces) {
  std::vector<ustring> pieces;
  if (maxPieces == 0) return pieces;
  pieces = CutArguments(text);
  if (pieces.size() > maxPieces) pieces.resize(maxPieces);
  if (evaluate) {
    for (ustring& piece : pieces) piece = EvaluatePlanned(*PlanEvaluation(piece), piece);
  }
  return pieces;
}

}  // namespace wagora
