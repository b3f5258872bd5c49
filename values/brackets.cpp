// Bracket-aware searches: the only way statement texts are cut, so brackets and literals shield.
#include "values/brackets.h"

#include <optional>
#include <vector>

namespace wagora {

namespace {
// Pairs go by position: the i-th opener closes with the i-th closer. FindLastOutside lets all four
// pairs shield; FindNextOutside only the two call pairs.
constexpr ustring_view kAllOpeners = u"（(［「";
constexpr ustring_view kAllClosers = u"）)］」";
constexpr ustring_view kCallOpeners = u"（「";
constexpr ustring_view kCallClosers = u"）」";

// 1-based InStr: the first occurrence beginning at or after `from`.
size_t FindFrom(ustring_view text, ustring_view searched, size_t from) {
  // Start 0 is read as 1, as InStr does; a start past the end finds nothing. Results are 1-based,
  // and 0 means no match.
  if (from == 0) from = 1;
  if (searched.empty() || from > text.size()) return 0;
  const size_t hit = text.find(searched, from - 1);
  return hit == ustring_view::npos ? 0 : hit + 1;
}

// 1-based InStrRev: the last occurrence beginning at or before `start`.
size_t FindBackFrom(ustring_view text, ustring_view searched, size_t start) {
  // A match may begin at `start` and run past it; rfind itself clamps a start beyond the text.
  if (searched.empty() || start == 0 || text.size() < searched.size()) return 0;
  const size_t hit = text.rfind(searched, start - 1);
  return hit == ustring_view::npos ? 0 : hit + 1;
}
}  // namespace

// For each pair, a first pass checks that it appears and balances over the whole text; only then
// does a second pass mark every index where the running balance is nonzero after that character.
// In "（a,b）" indexes 0 to 3 are marked and the closer at 4 is not.
BracketMap::BracketMap(ustring_view text, ustring_view openers, ustring_view closers)
    : inside_(text.size(), 0) {
  for (size_t i = 0; i < openers.size() && i < closers.size(); ++i) {
    long balance = 0;
    size_t opens = 0;
    for (char16_t c : text) {
      if (c == openers[i]) {
        ++balance;
        ++opens;
      } else if (c == closers[i]) {
        --balance;
      }
    }
    // The second pass relies on balance being 0 here, which the skip guarantees.
    if (opens == 0 || balance != 0) continue;  // an unbalanced pair shields nothing
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] == openers[i]) {
        ++balance;
      } else if (text[k] == closers[i]) {
        --balance;
      }
      if (balance != 0) inside_[k] = 1;
    }
  }
}

// Prefix sums with one more slot than characters: entry k counts the characters before k, so any
// slice's openers and balance are a difference of two entries.
SliceBrackets::SliceBrackets(ustring_view text, ustring_view openers, ustring_view closers) {
  for (size_t i = 0; i < openers.size() && i < closers.size(); ++i) {
    if (text.find(openers[i]) == ustring_view::npos) continue;  // never shields
    Pair pair;
    pair.opens.resize(text.size() + 1);
    pair.balance.resize(text.size() + 1);
    for (size_t k = 0; k < text.size(); ++k) {
      const int32_t open = text[k] == openers[i] ? 1 : 0;
      const int32_t close = text[k] == closers[i] ? 1 : 0;
      pair.opens[k + 1] = pair.opens[k] + open;
      pair.balance[k + 1] = pair.balance[k] + open - close;
    }
    pairs_.push_back(std::move(pair));
  }
}

// A pair shields only if the slice holds one of its openers and balances. For "x（a,b）" with begin
// 0 and end 6, position 4 (the comma) has balance 1 against 0 at begin, so it is inside.
bool SliceBrackets::Inside(size_t begin, size_t end, size_t position) const {
  if (position <= begin || position > end) return false;
  for (const Pair& pair : pairs_) {
    if (pair.opens[end] == pair.opens[begin]) continue;      // no opener in the slice
    if (pair.balance[end] != pair.balance[begin]) continue;  // unbalanced in the slice
    if (pair.balance[position] != pair.balance[begin]) return true;
  }
  return false;
}

// Counts each pair over the whole text and over the characters before index `position`, which
// includes the 1-based character `position`. It is inside when the whole text balances for that
// pair and that prefix does not.
bool IsInsideBrackets(ustring_view text, size_t position, ustring_view openers,
                      ustring_view closers) {
  if (position == 0) return false;
  if (position > text.size()) position = text.size();
  for (size_t i = 0; i < openers.size() && i < closers.size(); ++i) {
    const char16_t open = openers[i];
    const char16_t close = closers[i];
    size_t totalOpen = 0, totalClose = 0, prefixOpen = 0, prefixClose = 0;
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] == open) {
        ++totalOpen;
        if (k < position) ++prefixOpen;
      } else if (text[k] == close) {
        ++totalClose;
        if (k < position) ++prefixClose;
      }
    }
    if (totalOpen > 0 && totalOpen == totalClose && prefixOpen != prefixClose) return true;
  }
  return false;
}

// A negative start searches from the end. Each hit inside brackets retries just before it; the map
// is built only once a hit is found.
size_t FindLastOutside(ustring_view text, ustring_view searched, long start) {
  size_t from = start < 0 ? text.size() : static_cast<size_t>(start);
  std::optional<BracketMap> map;
  while (from > 0) {
    const size_t hit = FindBackFrom(text, searched, from);
    if (hit == 0) return 0;
    if (!map) map.emplace(text, kAllOpeners, kAllClosers);
    if (!map->Inside(hit)) return hit;
    from = hit - 1;
  }
  return 0;
}

// The search begins after the 1-based `position`, so the character at `position` itself is never
// returned.
size_t FindNextOutside(ustring_view text, ustring_view searched, size_t position) {
  size_t from = position + 1;
  std::optional<BracketMap> map;
  while (true) {
    const size_t hit = FindFrom(text, searched, from);
    if (hit == 0) return 0;
    if (!map) map.emplace(text, kCallOpeners, kCallClosers);
    if (!map->Inside(hit)) return hit;
    from = hit + 1;
  }
}

// Matches do not overlap: "aa" occurs once in "aaa".
size_t CountOccurrences(ustring_view text, ustring_view searched) {
  if (searched.empty()) return 0;
  size_t count = 0;
  size_t pos = 0;
  while ((pos = text.find(searched, pos)) != ustring_view::npos) {
    ++count;
    pos += searched.size();
  }
  return count;
}

// Both ends must match and the text must hold at least two characters; "「」" gives the empty text.
ustring StripEnclosing(ustring_view text, char16_t first, char16_t last) {
  if (text.size() >= 2 && text.front() == first && text.back() == last) {
    return ustring(text.substr(1, text.size() - 2));
  }
  return ustring(text);
}

// For "a（b）c" with （ and ）, begin is 2 and end is 4, so the result is "b". When no opener or
// closer is found outside the other pairs, the whole text comes back.
ustring ExtractBracketed(ustring_view text, char16_t open, char16_t close, size_t start) {
  // The pair being extracted must not shield its own brackets.
  ustring openers, closers;
  for (auto [o, c] : {std::pair{u'「', u'」'}, std::pair{u'（', u'）'}, std::pair{u'(', u')'}}) {
    if (o == open) continue;
    openers.push_back(o);
    closers.push_back(c);
  }
  const ustring_view openView(&open, 1);
  const ustring_view closeView(&close, 1);
  const BracketMap map(text, openers, closers);
  size_t from = start == 0 ? 1 : start;
  size_t begin = 0;
  while ((begin = FindFrom(text, openView, from)) != 0 && map.Inside(begin)) from = begin + 1;
  if (begin == 0) return ustring(text);
  from = begin + 1;
  size_t end = 0;
  while ((end = FindFrom(text, closeView, from)) != 0 && map.Inside(end)) from = end + 1;
  if (end == 0) return ustring(text);
  // The 1-based begin is the 0-based index of the first character after the opener, and end -
  // begin - 1 is the length up to the closer.
  return ustring(text.substr(begin, end - begin - 1));
}

// Afterwards a search for "," finds all three separators.
void NormalizeSeparators(ustring& text) {
  for (auto& c : text) {
    if (c == u'、' || c == u'，') c = u',';
  }
}

// The copy leaves the caller's text as it was. The search starts after the 1-based `after`, and
// only （） and 「」 shield.
size_t NextSeparator(ustring_view text, size_t after, bool normalise) {
  ustring copy(text);
  if (normalise) NormalizeSeparators(copy);
  return FindNextOutside(copy, u",", after);
}

}  // namespace wagora
