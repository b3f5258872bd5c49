// The arguments of a function call: pieces as written, evaluated on request.
#include "engine/call_arguments.h"

#include <algorithm>

#include "values/evaluate.h"
#include "values/number.h"

namespace wagora {

namespace {
// One empty text that lives for the whole program, so that Written and Text can return a reference
// for an index that does not exist.
const ustring kNoText;
}  // namespace

const ustring& CallArguments::Written(size_t index) const {
  return index < Count() ? kept_->pieces.Written(index) : kNoText;
}

ustring CallArguments::Evaluate() {
  const ArgumentText& kept = *kept_;
  // Once made, the plan stays while `kept_` holds the text: evaluating that runs this same call
  // again finds it and leaves it.
  if (!kept.plan) kept.plan = PlanEvaluation(kept.pieces.Text());
  return EvaluatePlanned(*kept.plan, kept.pieces.Text());
}

ustring CallArguments::Evaluate(size_t index) {
  if (index < Count()) return kept_->pieces.Evaluate(index);
  // A missing piece is evaluated like an empty written piece rather than simply returned empty, so
  // both give the same result.
  return EvaluateCopy(ustring_view());
}

CallArguments& CallArguments::EvaluateFirst(size_t count) {
  const ArgumentPieces& pieces = kept_->pieces;
  const size_t n = std::min(count, pieces.Count());
  // Values from an earlier call are dropped first, so Evaluated counts only this call's values.
  // EvaluateFirst(5) on three pieces keeps three.
  values_.clear();
  values_.reserve(n);
  for (size_t i = 0; i < n; ++i) values_.push_back(pieces.Evaluate(i));
  return *this;
}

const ustring& CallArguments::Text(size_t index) const {
  return index < values_.size() ? values_[index] : kNoText;
}

ustring CallArguments::TakeText(size_t index) {
  // The slot stays in values_, so Evaluated still counts it after its value has been moved out.
  return index < values_.size() ? std::move(values_[index]) : ustring();
}

std::optional<double> CallArguments::Number(size_t index) const {
  if (index >= values_.size()) return std::nullopt;
  return ParseNumber(values_[index]);
}

std::optional<int16_t> CallArguments::Int16(size_t index) const {
  const auto number = Number(index);
  return number ? ToInt16(*number) : std::nullopt;
}

std::optional<int32_t> CallArguments::Int32(size_t index) const {
  const auto number = Number(index);
  return number ? ToInt32(*number) : std::nullopt;
}

std::vector<ustring_view> CallArguments::CutText(size_t index) const {
  const ustring& text = Text(index);
  const ArgumentText& kept = *kept_;
  // The cut is kept as offsets, not views, so it can be laid over whichever copy of the same text
  // is passed in. An empty list of bounds always cuts again. If "a,b" cuts into "a" and "b", the
  // bounds kept are (0,1) and (2,3).
  if (kept.cutBounds.empty() || !SameText(kept.cutText, text)) {
    std::vector<ustring_view> pieces = CutArgumentViews(text);
    kept.cutText = text;
    kept.cutBounds.clear();
    kept.cutBounds.reserve(pieces.size());
    for (const ustring_view piece : pieces) {
      // This offset is only right because each view points into `text` itself.
      const auto begin = static_cast<size_t>(piece.data() - text.data());
      kept.cutBounds.emplace_back(begin, begin + piece.size());
    }
    return pieces;
  }
  std::vector<ustring_view> pieces;
  pieces.reserve(kept.cutBounds.size());
  for (const auto& [begin, end] : kept.cutBounds) {
    pieces.push_back(ustring_view(text).substr(begin, end - begin));
  }
  return pieces;
}

// A missing value or one that is not a number reads as 0, while a number too wide for the type
// throws.
int16_t CallArguments::Short(size_t index) const {
  const auto number = Number(index);
  if (!number) return 0;
  const auto value = ToInt16(*number);
  if (!value) throw NumericOverflow{};
  return *value;
}

int32_t CallArguments::Integer(size_t index) const {
  const auto number = Number(index);
  if (!number) return 0;
  const auto value = ToInt32(*number);
  if (!value) throw NumericOverflow{};
  return *value;
}

}  // namespace wagora
