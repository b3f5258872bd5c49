// Facts about the operating system the runtime runs on.
#pragma once

#include <optional>

#include "base/text.h"

namespace wagora::platform {

// The kernel's version: major, minor and the third number of its release (6.1.0-18-amd64 gives
// 6, 1 and 0).
struct SystemVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
};
SystemVersion OperatingSystemVersion();

// An environment variable of the process; nothing when it is not set.
std::optional<ustring> EnvironmentVariable(ustring_view name);

}  // namespace wagora::platform
