// ICU's C functions, called through the library loaded on first use, and the texts they return.
// Only the C functions can be found by name; ICU's C++ classes would tie the program to the
// library at start.
#pragma once

#include <unicode/utypes.h>

#include <optional>

#include "base/text.h"
#include "platform/lazy_library.h"

// The ICU function `name` as its header names it: `WAGORA_ICU(ucal_open)(...)`. The caller has
// checked kIcuLibrary.Loaded(), or holds an object that ICU made.
#define WAGORA_ICU(name) WAGORA_LAZY_RENAMED(::wagora::platform::kIcuLibrary, name)

namespace wagora::platform {

// The text that `fill(buffer, capacity, &status)` writes, where `fill` returns the length of the
// whole text as ICU's functions do: called again with room for all of it when the first buffer
// was too small. Nothing when ICU reports a failure.
template <typename Fill>
std::optional<ustring> IcuText(Fill fill) {
  ustring text(64, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = fill(text.data(), static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
    text.assign(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    length = fill(text.data(), length, &status);
  }
  if (U_FAILURE(status) || length < 0 || static_cast<size_t>(length) > text.size()) {
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace wagora::platform
