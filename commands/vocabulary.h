// The command and setting vocabulary: every name with its aliases, count and particles, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace wagora {

struct VocabularyRow {
  std::u16string_view names;       // aliases joined by ","
  int16_t count;                   // stored argument count
  std::u16string_view particles;   // particles joined by ","
  std::u16string_view handlerKey;  // the family-table key of the handler
};

extern const VocabularyRow kCommandVocabulary[];
extern const std::size_t kCommandVocabularySize;
extern const VocabularyRow kSettingVocabulary[];
extern const std::size_t kSettingVocabularySize;

}  // namespace wagora
