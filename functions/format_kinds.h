// What the parts of the formatting service tell each other about a format text.
#pragma once

#include "base/text.h"

namespace wagora {

bool IsNamedNumberFormat(ustring_view format);
bool IsNamedDateFormat(ustring_view format);
// Whether a format holds any date or time letter outside quotes and escapes.
bool HasDateTokens(ustring_view format);

}  // namespace wagora
