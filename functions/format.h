// 書式: a value formatted by a format text of numbers, dates or texts.
#pragma once

#include "base/text.h"
#include "engine/api.h"

namespace wagora {

// The value formatted by the family its format text belongs to; a value that does not read as
// that family's kind (a word given to a number format) comes back unchanged.
ustring FormatValue(const ustring& value, const ustring& format);

// The function 書式 (value, format).
void FormatFunction(ustring& result, CallArguments& args);

}  // namespace wagora
