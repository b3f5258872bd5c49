// Argument lists: top-level commas and typed pieces.
#include "values/arguments.h"

#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/number.h"

namespace wagora {

std::vector<ustring> SplitArguments(ustring_view text, bool evaluate, size_t maxPieces) {
  std::vector<ustring> pieces;
  if (maxPieces == 0) return pieces;
  // Separators are found in a normalised copy; the pieces are cut from the text as written.
  ustring copy(text);
  NormalizeSeparators(copy);
  const bool anyComma = copy.find(u',') != ustring::npos;
  std::vector<size_t> separators;  // 0-based indexes of separating commas
  if (anyComma) {
    const BracketMap brackets(copy, u"（「", u"）」");
    for (size_t k = 1; k < copy.size(); ++k) {
      if (copy[k] == u',' && !brackets.Inside(k + 1)) separators.push_back(k);
    }
  }
  size_t begin = 0;
  for (size_t i = 0; i <= separators.size() && pieces.size() < maxPieces; ++i) {
    const size_t end = i < separators.size() ? separators[i] : text.size();
    ustring piece(text.substr(begin, end - begin));
    pieces.push_back(evaluate ? Evaluate(piece) : std::move(piece));
    begin = end + 1;
  }
  return pieces;
}

std::optional<ustring> ArgText(const std::vector<ustring>& pieces, size_t index) {
  if (index >= pieces.size()) return std::nullopt;
  return pieces[index];
}

std::optional<double> ArgNumber(const std::vector<ustring>& pieces, size_t index) {
  if (index >= pieces.size()) return std::nullopt;
  return ParseNumber(pieces[index]);
}

std::optional<int16_t> ArgInt16(const std::vector<ustring>& pieces, size_t index) {
  const auto number = ArgNumber(pieces, index);
  return number ? ToInt16(*number) : std::nullopt;
}

std::optional<int32_t> ArgInt32(const std::vector<ustring>& pieces, size_t index) {
  const auto number = ArgNumber(pieces, index);
  return number ? ToInt32(*number) : std::nullopt;
}

}  // namespace wagora
