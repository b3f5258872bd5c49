// Cutting an argument list into pieces at its top-level commas.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/text.h"
#include "values/local_ref.h"

namespace wagora {

struct EvaluationPlan;

// The pieces of an argument list as written: cut at top-level commas ("、" and "，" count as
// commas; commas inside （） and 「」 do not; a comma in the first position never separates).
// There is always at least one piece.
std::vector<ustring> CutArguments(ustring_view text);
// The same pieces as views into `text`.
std::vector<ustring_view> CutArgumentViews(ustring_view text);

// An argument list cut once, with the plan of each piece made at its first evaluation. Both
// depend on the text alone: whoever evaluates the same list again and again (a call site, the
// plan of an expression, a statement) keeps one of these beside the text instead of cutting and
// planning it at every use.
class ArgumentPieces {
 public:
  explicit ArgumentPieces(ustring_view text) : text_(text), pieces_(CutArguments(text)) {}

  // The text that was cut.
  const ustring& Text() const { return text_; }
  size_t Count() const { return pieces_.size(); }
  const ustring& Written(size_t index) const { return pieces_[index]; }
  // The value of piece `index` (below Count()), as EvaluateCopy of its text gives it.
  ustring Evaluate(size_t index) const;

 private:
  ustring text_;
  std::vector<ustring> pieces_;
  // Sized once, at the first evaluation: evaluating a piece may evaluate this same list again.
  mutable std::vector<LocalRef<const EvaluationPlan>> plans_;
};

struct EvaluationPlan;

// What a function's handler reads for one argument text: the text as the handler sees it and its
// pieces, with their plans. It depends on the function and the text alone, so it is made once
// and kept with the call site; calls only evaluate.
struct ArgumentText {
  explicit ArgumentText(ustring_view written) : pieces(written) {}

  ArgumentPieces pieces;                        // the text itself with them
  mutable LocalRef<const EvaluationPlan> plan;  // of the whole text, at its first use
  // The last value that CallArguments::CutText cut here, and the bounds of its pieces: a list
  // read item by item in a loop passes the same text to the same call again and again.
  mutable ustring cutText;
  mutable std::vector<std::pair<size_t, size_t>> cutBounds;  // empty: nothing cut yet
};
using KeptArguments = LocalRef<const ArgumentText>;

}  // namespace wagora
