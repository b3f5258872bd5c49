// The arguments of one call of a built-in function, as its handler reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.h"
#include "values/arguments.h"
#include "values/local_ref.h"

namespace wagora {

// The arguments of one call. Nothing is evaluated until the handler asks, and each request
// evaluates anew, in the order the handler makes them: a handler decides which pieces it takes
// as written, which it evaluates, and when. The typed readings below read the values kept by
// EvaluateFirst.
class CallArguments {
 public:
  explicit CallArguments(KeptArguments kept) : kept_(std::move(kept)) {}
  // Arguments of a text of the handler's own (one function serving another with a word added).
  explicit CallArguments(ustring_view text) : kept_(KeptArguments::Make(text)) {}

  // ---- As written ----
  // The whole argument text.
  const ustring& Written() const { return kept_->pieces.Text(); }
  // The number of pieces written, at least one (an empty text is one empty piece).
  size_t Count() const { return kept_->pieces.Count(); }
  // Piece `index` as written; the empty text when it is missing.
  const ustring& Written(size_t index) const;

  // ---- Evaluated one by one ----
  // The value of the whole text, as EvaluateCopy(Written()) gives it.
  ustring Evaluate();
  // The value of piece `index`; a missing piece is the empty text, evaluated as such.
  ustring Evaluate(size_t index);

  // ---- Evaluated together ----
  // Evaluates the first `count` pieces that are written, in order, and keeps their values for
  // the readings below.
  CallArguments& EvaluateFirst(size_t count);
  // How many values EvaluateFirst kept.
  size_t Evaluated() const { return values_.size(); }
  // Value `index`; the empty text when it is missing.
  const ustring& Text(size_t index) const;
  // Value `index` given up to the caller; the empty text when it is missing.
  ustring TakeText(size_t index);
  // Value `index` read as a number; nothing when it is missing or reads as none.
  std::optional<double> Number(size_t index) const;
  // The same as a 16- or 32-bit integer (rounded as the language rounds); also nothing when the
  // number lies beyond the width.
  std::optional<int16_t> Int16(size_t index) const;
  std::optional<int32_t> Int32(size_t index) const;
  // Value `index` cut at its top-level commas as an argument list is (views into the value,
  // valid while this object lives and EvaluateFirst is not called again).
  std::vector<ustring_view> CutText(size_t index) const;
  // A number slot of a function: 0 when missing or no number; a number beyond the width is the
  // numeric overflow that the function call reports (NumericOverflow is thrown).
  int16_t Short(size_t index) const;
  int32_t Integer(size_t index) const;

 private:
  KeptArguments kept_;  // held: a handler may drop the call site that kept it
  std::vector<ustring> values_;
};

}  // namespace wagora
