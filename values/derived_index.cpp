// Dictionary and cell indexes over a variable's text.
#include "values/derived_index.h"

namespace wagora {

DictionaryIndex::DictionaryIndex(ustring_view text) {
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find(kCRLF, lineStart);
    if (lineEnd == ustring_view::npos) lineEnd = text.size();
    AddLine(text.substr(lineStart, lineEnd - lineStart), lineStart);
    if (lineEnd == text.size()) break;
    lineStart = lineEnd + 2;
  }
}

std::optional<size_t> DictionaryIndex::LineOf(ustring_view key) const {
  const auto it = first_.find(key);
  if (it == first_.end()) return std::nullopt;
  return it->second;
}

void DictionaryIndex::AddLine(ustring_view line, size_t lineStart) {
  for (size_t equals = line.find(u'='); equals != ustring_view::npos;
       equals = line.find(u'=', equals + 1)) {
    first_.emplace(ustring(line.substr(0, equals)), lineStart);  // the first line keeps the key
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

std::pair<size_t, size_t> CellIndex::Cell(size_t k, size_t textSize) const {
  const size_t begin = k == 1 ? 0 : separators_[k - 2] + 1;
  const size_t end = k - 1 < separators_.size() ? separators_[k - 1] : textSize;
  return {begin, end};
}

}  // namespace wagora
