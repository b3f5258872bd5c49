// Indexes derived from a variable's text, kept beside it so that a dictionary key or an array
// cell is found as in a hash table or an array instead of by reading the whole text again. The
// text stays the value; an index is dropped whenever the text changes in a way it cannot follow.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "values/text.h"

namespace wagora {

// For each key, the start of the first line "key=..." (a key is any prefix of a line that ends
// right before one of its "=").
class DictionaryIndex {
 public:
  explicit DictionaryIndex(ustring_view text);
  std::optional<size_t> LineOf(ustring_view key) const;
  // A line appended to the text at `lineStart`.
  void AddLine(ustring_view text, size_t lineStart);

 private:
  std::unordered_map<ustring, size_t, TextHashExact, SameTextEqual> first_;
};

// The separators of the text read as one row: ",", "、" and "，".
class CellIndex {
 public:
  explicit CellIndex(ustring_view text);
  size_t Count() const { return separators_.size() + 1; }
  // The span [begin, end) of cell k (1-based, k <= Count()).
  std::pair<size_t, size_t> Cell(size_t k, size_t textSize) const;
  // Whether every separator is ","; a row written back is normalised to ",", so only then can a
  // cell be appended without rewriting the row.
  bool OnlyCommas() const { return onlyCommas_; }
  void AddSeparator(size_t position) { separators_.push_back(static_cast<uint32_t>(position)); }

 private:
  std::vector<uint32_t> separators_;
  bool onlyCommas_ = true;
};

}  // namespace wagora
