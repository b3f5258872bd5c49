// The locale's own number texts: percent and currency as the Japanese locale writes them (ICU).
#pragma once

#include <optional>

#include "base/text.h"

namespace wagora::platform {

// The locale's percent (the value times 100, "%") and currency ("￥1,235") texts; halves round
// away from zero. Nothing when the locale's formats are not available.
std::optional<ustring> PercentText(double value);
std::optional<ustring> CurrencyText(double value);

}  // namespace wagora::platform
