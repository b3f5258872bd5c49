// Properties of windows and controls as scripts read and write them: ボタン1の名前.
#pragma once

#include "base/text.h"

namespace wagora::gui {

// The reading hook of expressions: false when `text` names no object, so that evaluation goes on.
bool ReadProperty(ustring_view text, ustring_view args, ustring& value);
// The writing hook of property statements (ボタン1の名前は「OK」): false when `path` names no
// object, so that the statement assigns a variable instead.
bool WriteProperty(ustring_view path, const ustring& rawValue);

}  // namespace wagora::gui
