// Dictionary and cell indexes over a variable's text.
#include "values/derived_index.h"

namespace wagora {

namespace {

// Add, LineOf and Grow all place and compare keys by these same 32 bits.
uint32_t KeyHash(ustring_view key) {
  return static_cast<uint32_t>(TextHashExact{}(key));
}

}  // namespace

// Sixteen slots to start, a power of two so that `hash & mask` can index them. A last line with no
// break after it is added too.
DictionaryIndex::DictionaryIndex(ustring_view text) {
  slots_.resize(16);
  size_t lineStart = 0;
  while (true) {
    AddLine(text, lineStart);
    const size_t lineEnd = text.find(kCRLF, lineStart);
    if (lineEnd == ustring_view::npos) break;
    // The line break is two characters long, so the next line begins two past it.
    lineStart = lineEnd + 2;
  }
}

// Probing moves on one slot at a time from the key's home slot. The table is never more than half
// full, so an empty slot always ends a search that finds nothing.
std::optional<size_t> DictionaryIndex::LineOf(ustring_view text, ustring_view key) const {
  const uint32_t hash = KeyHash(key);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.lineStart == kEmpty) return std::nullopt;
    if (slot.hash == hash && slot.keyLength == key.size() &&
        SameText(text.substr(slot.lineStart, slot.keyLength), key)) {
      return slot.lineStart;
    }
  }
}

// Each "=" ends a key, so the line "a=b=c" registers both "a" and "a=b", both pointing at this
// line's start.
void DictionaryIndex::AddLine(ustring_view text, size_t lineStart) {
  size_t lineEnd = text.find(kCRLF, lineStart);
  if (lineEnd == ustring_view::npos) lineEnd = text.size();
  const ustring_view line = text.substr(lineStart, lineEnd - lineStart);
  for (size_t equals = line.find(u'='); equals != ustring_view::npos;
       equals = line.find(u'=', equals + 1)) {
    Add(text, lineStart, equals);
  }
}

void DictionaryIndex::Add(ustring_view text, size_t lineStart, size_t keyLength) {
  // With 16 slots, the eighth key still fits because (7+1)*2 = 16, but the ninth doubles the table
  // to 32.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const ustring_view key = text.substr(lineStart, keyLength);
  const uint32_t hash = KeyHash(key);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.lineStart == kEmpty) {
      slot = {lineStart, static_cast<uint32_t>(keyLength), hash};
      ++count_;
      return;
    }
    // The first line keeps the key.
    if (slot.hash == hash && slot.keyLength == keyLength &&
        SameText(text.substr(slot.lineStart, slot.keyLength), key)) {
      return;
    }
  }
}

// The slots are moved by their stored hashes, and no key text is read again.
void DictionaryIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.lineStart == kEmpty) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].lineStart != kEmpty) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

CellIndex::CellIndex(ustring_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u',' || c == u'、' || c == u'，') {
      separators_.push_back(static_cast<uint32_t>(i));
      if (c != u',') onlyCommas_ = false;
    }
  }
}

// For "a,b,c" the separators are {1,3}. Cell 2 is [2,3), "b", and cell 3 is [4,5), ending at
// textSize.
std::pair<size_t, size_t> CellIndex::Cell(size_t k, size_t textSize) const {
  const size_t begin = k == 1 ? 0 : separators_[k - 2] + 1;
  const size_t end = k - 1 < separators_.size() ? separators_[k - 1] : textSize;
  return {begin, end};
}

}  // namespace wagora
