// Cutting an argument list into pieces at its top-level commas.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora {

// The pieces of an argument list, at most `maxPieces` of them: cut at top-level commas ("、" and
// "，" count as commas; commas inside （） and 「」 do not; a comma in the first position never
// separates), each evaluated when `evaluate` is set.
std::vector<ustring> SplitArguments(ustring_view text, bool evaluate, size_t maxPieces = SIZE_MAX);

// Typed readings of one piece; nothing when the piece is missing or does not convert (the caller
// keeps its default then).
std::optional<ustring> ArgText(const std::vector<ustring>& pieces, size_t index);
std::optional<double> ArgNumber(const std::vector<ustring>& pieces, size_t index);
std::optional<int16_t> ArgInt16(const std::vector<ustring>& pieces, size_t index);
std::optional<int32_t> ArgInt32(const std::vector<ustring>& pieces, size_t index);

}  // namespace wagora
