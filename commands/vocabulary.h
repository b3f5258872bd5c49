// The command and setting vocabulary: every name with its aliases, count and particles, in order.
#pragma once

#include <cstddef>
#include <iterator>

#include "engine/api.h"

namespace wagora {

extern const VocabularyRow kCommandVocabulary[];
extern const std::size_t kCommandVocabularySize;
extern const VocabularyRow kSettingVocabulary[];
extern const std::size_t kSettingVocabularySize;

}  // namespace wagora
