// Conversions between the runtime's UTF-16 texts and wxString.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora::platform {

// Goes through UTF-8 so that surrogate pairs become one character in wx's wide strings.
inline wxString ToWx(ustring_view text) {
  const std::string bytes = ToUtf8(text);
  return wxString::FromUTF8(bytes.data(), bytes.size());
}

inline ustring FromWx(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  return FromUtf8(std::string_view(bytes.data(), bytes.length()));
}

}  // namespace wagora::platform
