// The caches of what is worked out from a text alone: plans of expressions, conditions and もし
// statements, converted arithmetic, cut argument and parameter lists.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "base/text.h"
#include "values/local_ref.h"

namespace wagora {

// When a cache forgets, the same for every cache of the runtime:
//
// - What an entry holds depends on its text alone, so an entry is never wrong for its text. What
//   depends on the state of the run (which variable, function or procedure a name finds) is not
//   part of the entry's meaning: plans keep it at sites that check their stamp (values/stamp.h) at
//   every use and look again once a table or the locals in view have changed, or they rely only
//   on the tables fixed when the engine starts (the functions and answer words).
// - Every cache is emptied at the start of each run (ClearTextCaches), so a run learns nothing
//   from the program before it and the memory of that program is given back.
// - A cache that holds kMostCachedTexts entries is emptied whole before the next one goes in: a
//   program that keeps making new texts (values built into expressions) uses bounded memory, and
//   the texts it uses again are soon learned again.
// - A text longer than kLongestCachedText is worked out at each use and not kept: long texts are
//   seldom met twice, and their entries would hold copies of their pieces.
//
// An entry is handed out as a LocalRef, and a caller holds it while it uses it: what the caller
// runs may empty the very cache it came from, and the entry stays alive until the caller lets go.
inline constexpr size_t kMostCachedTexts = 100000;
inline constexpr size_t kLongestCachedText = 2048;

// Empties every text cache (the start of a run).
void ClearTextCaches();

// What every cache has in common: its place among the caches that ClearTextCaches empties.
class TextCacheLink {
 public:
  TextCacheLink(const TextCacheLink&) = delete;
  TextCacheLink& operator=(const TextCacheLink&) = delete;

 protected:
  TextCacheLink();
  ~TextCacheLink();

 private:
  friend void ClearTextCaches();
  virtual void Clear() = 0;

  TextCacheLink* previous_ = nullptr;
  TextCacheLink* next_ = nullptr;
};

// Entries of type Value (usually const), each made once per text by the caller's `make`.
template <typename Value>
class TextCache final : public TextCacheLink {
 public:
  using Ref = LocalRef<Value>;

  TextCache() = default;
  ~TextCache() = default;

  // The entry of `text`, made by `make()` (which answers a Ref) when there is none yet. `make` may
  // use this cache itself, and `text` may change meanwhile: the key is copied first.
  template <typename Make>
  [[gnu::always_inline]] inline Ref Get(ustring_view text, Make&& make) {
    if (text.size() > kLongestCachedText) return make();
    if (const auto it = entries_.find(text); it != entries_.end()) return it->second;
    ustring key(text);
    Ref value = make();
    return Add(std::move(key), std::move(value));
  }

 private:
  [[gnu::noinline]] Ref Add(ustring&& key, Ref value) {
    if (entries_.size() >= kMostCachedTexts) entries_.clear();
    entries_.emplace(std::move(key), value);
    return value;
  }

  void Clear() override { entries_.clear(); }

  std::unordered_map<ustring, Ref, TextHashExact, SameTextEqual> entries_;
};

}  // namespace wagora
