// Readings of Japanese text (kanji to kana) from the morphological analyser.
#pragma once

#include <optional>

#include "base/text.h"

namespace wagora::platform {

// The reading of a text in katakana; words without a known reading keep their own spelling.
// Nothing when the analyser or its dictionary is not available.
std::optional<ustring> ReadingOf(ustring_view text);

}  // namespace wagora::platform
