// Indexes derived from a variable's text, kept beside it so that a dictionary key or an array
// cell is found as in a hash table or an array instead of by reading the whole text again. The
// text stays the value; an index is dropped whenever the text changes in a way it cannot follow.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/text.h"

namespace wagora {

// For each key, the start of the first line "key=..." (a key is any prefix of a line that ends
// right before one of its "="). The keys are not copied: the index holds where each lies in the
// text, which every call passes, in a flat table probed in place.
class DictionaryIndex {
 public:
  explicit DictionaryIndex(ustring_view text);
  std::optional<size_t> LineOf(ustring_view text, ustring_view key) const;
  // A line appended to `text` at `lineStart`.
  void AddLine(ustring_view text, size_t lineStart);

 private:
  struct Slot {
    size_t lineStart = kEmpty;
    uint32_t keyLength = 0;
    uint32_t hash = 0;
  };
  static constexpr size_t kEmpty = SIZE_MAX;

  void Add(ustring_view text, size_t lineStart, size_t keyLength);
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half used
  size_t count_ = 0;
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
