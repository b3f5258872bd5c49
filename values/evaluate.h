// Evaluation of argument texts to value texts.
#pragma once

#include "values/text.h"

namespace wagora {

// The value of an argument text. The caller's text is left trimmed of surrounding blanks.
ustring Evaluate(ustring& text);
inline ustring EvaluateCopy(ustring_view text) {
  ustring copy(text);
  return Evaluate(copy);
}

// Whether a text, apart from blanks at both ends, is an optionally signed decimal number with an
// optional exponent.
bool IsNumericLiteral(ustring_view text);

}  // namespace wagora
