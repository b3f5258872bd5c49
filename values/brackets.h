// Bracket-aware searches over statement and argument texts. Positions count from 1; 0 = not found.
#pragma once

#include <cstdint>
#include <vector>

#include "base/text.h"

namespace wagora {

// Whether the character at `position` lies inside one of the pairs openers[i]/closers[i].
// A pair that is unbalanced over the whole text never shields anything.
bool IsInsideBrackets(ustring_view text, size_t position, ustring_view openers,
                      ustring_view closers);

// IsInsideBrackets for every position of one text at once, so that a search over a long line
// stays linear.
class BracketMap {
 public:
  BracketMap(ustring_view text, ustring_view openers, ustring_view closers);
  bool Inside(size_t position) const {
    return position > 0 && position <= inside_.size() && inside_[position - 1] != 0;
  }

 private:
  std::vector<unsigned char> inside_;
};

// IsInsideBrackets for any slice of one text, each answer in constant time: a pair shields within
// a slice only when it is balanced in that slice, as it would be for the slice cut out on its own.
// Used where a text is taken apart piece by piece, so that the pieces are not scanned again.
class SliceBrackets {
 public:
  SliceBrackets(ustring_view text, ustring_view openers, ustring_view closers);
  // Whether `position` (1-based in the whole text) is inside brackets of the slice [begin, end)
  // (0-based bounds).
  bool Inside(size_t begin, size_t end, size_t position) const;

 private:
  struct Pair {
    std::vector<int32_t> opens;    // openers before index k
    std::vector<int32_t> balance;  // openers minus closers before index k
  };
  std::vector<Pair> pairs_;
};

// The last occurrence beginning at or before `start` (-1: from the end) that is not inside
// （）, (), ［］ or 「」.
size_t FindLastOutside(ustring_view text, ustring_view searched, long start = -1);

// The first occurrence beginning after `position` that is not inside （） or 「」.
size_t FindNextOutside(ustring_view text, ustring_view searched, size_t position = 0);

// Occurrences counted left to right without overlap.
size_t CountOccurrences(ustring_view text, ustring_view searched);

// The text without its first and last character when they are `first` and `last`.
ustring StripEnclosing(ustring_view text, char16_t first, char16_t last);

// The inner text between the first `open` at or after `start` and the next `close`, both outside
// 「」, （） and () brackets; the whole text when either is missing.
ustring ExtractBracketed(ustring_view text, char16_t open, char16_t close, size_t start = 0);

// Every "、" and "，" becomes ",".
void NormalizeSeparators(ustring& text);

// The next top-level "," after `after`: commas inside （） and 「」 do not count.
size_t NextSeparator(ustring_view text, size_t after, bool normalise);

}  // namespace wagora
