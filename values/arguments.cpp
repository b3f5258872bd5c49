// Argument lists: top-level commas and typed pieces.
#include "values/arguments.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/local_ref.h"
#include "values/number.h"

namespace wagora {

namespace {

// An argument text cut into its pieces, with the plan of each piece: both depend on the text
// alone, so a function called again with the same text only evaluates.
struct SplitText {
  ustring text;
  std::vector<ustring> pieces;
  std::vector<EvaluationPlanRef> plans;  // made at the first evaluation
};

LocalRef<SplitText> CutArguments(ustring_view text) {
  static std::unordered_map<ustring, LocalRef<SplitText>, TextHashExact, SameTextEqual> cache;
  // Most calls pass the same argument text from the same place again: a few recent texts are
  // found by where they lie, and confirmed by comparing, before any hashing.
  static LocalRef<SplitText> recent[64];
  LocalRef<SplitText>& slot =
      recent[(reinterpret_cast<uintptr_t>(text.data()) >> 4 ^ text.size()) % 64];
  if (slot && SameText(slot->text, text)) return slot;
  if (const auto it = cache.find(text); it != cache.end()) {
    slot = it->second;
    return slot;
  }
  auto split = LocalRef<SplitText>::Make();
  split->text = ustring(text);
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
  size_t begin = 0;
  for (size_t i = 0; i <= separators.size(); ++i) {
    const size_t end = i < separators.size() ? separators[i] : text.size();
    split->pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  if (cache.size() >= 20000) cache.clear();
  cache.emplace(ustring(text), split);
  slot = split;
  return split;
}

}  // namespace

std::vector<ustring> SplitArguments(ustring_view text, bool evaluate, size_t maxPieces) {
  std::vector<ustring> pieces;
  if (maxPieces == 0) return pieces;
  // Held here: evaluating a piece may split other texts and empty the cache.
  const LocalRef<SplitText> split = CutArguments(text);
  const size_t count = std::min(maxPieces, split->pieces.size());
  pieces.reserve(count);
  if (!evaluate) {
    pieces.assign(split->pieces.begin(),
                  split->pieces.begin() + static_cast<std::ptrdiff_t>(count));
    return pieces;
  }
  if (split->plans.size() < count) split->plans.resize(split->pieces.size());
  for (size_t i = 0; i < count; ++i) {
    if (!split->plans[i]) split->plans[i] = PlanEvaluation(split->pieces[i]);
    pieces.push_back(EvaluatePlanned(*split->plans[i], split->pieces[i]));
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
