// The function vocabulary: every name with its aliases, count and particles, in order.
#pragma once

#include <cstddef>
#include <iterator>

#include "engine/api.h"

namespace wagora {

extern const VocabularyRow kFunctionVocabulary[];
extern const std::size_t kFunctionVocabularySize;

}  // namespace wagora
