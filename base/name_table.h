// Name-keyed tables: keys compare without regard to Latin letter case, iteration follows insertion.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/stamp.h"
#include "base/text.h"

namespace wagora {

template <typename Entry>
class NameTable {
 public:
  // Adds an entry under `key`; an existing key is left as it is and false is answered.
  bool Add(ustring_view key, Entry entry) {
    if (index_.find(key) != index_.end()) return false;
    index_.emplace(ustring(key), entries_.size());
    entries_.push_back(std::make_unique<Entry>(std::move(entry)));
    version_ = NewStamp();
    return true;
  }

  Entry* Find(ustring_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].get();
  }

  // What a key found (possibly nothing), valid while the table's version stays the same.
  struct Site {
    Entry* entry = nullptr;
    Stamp version = kNoStamp;
  };
  // Find, remembered at `site` for the next look-up of the same key there.
  Entry* Find(ustring_view key, Site& site) const {
    if (site.version != version_) site = {Find(key), version_};
    return site.entry;
  }

  bool Contains(ustring_view key) const { return Find(key) != nullptr; }

  // Removes a key; later entries keep their order.
  bool Remove(ustring_view key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    const size_t removed = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<long>(removed));
    for (auto& [name, position] : index_) {
      if (position > removed) --position;
    }
    version_ = NewStamp();
    return true;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    version_ = NewStamp();
  }

  // Moves on at every key added or removed: what Find answered stays the answer until then.
  Stamp Version() const { return version_; }

  size_t Size() const { return entries_.size(); }

  // Visits entries in insertion order.
  template <typename Visitor>
  void ForEach(Visitor&& visit) const {
    for (const auto& entry : entries_) {
      if (visit(*entry)) return;  // a visitor answering true stops the walk
    }
  }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<ustring, size_t, FoldedHash, FoldedEqual> index_;
  Stamp version_ = NewStamp();
};

}  // namespace wagora
