// The kernel version from uname and the environment of the process.
#include "platform/system_info.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace wagora::platform {

SystemVersion OperatingSystemVersion() {
  SystemVersion version;
  utsname names{};
  if (uname(&names) != 0) return version;
  int* parts[] = {&version.major, &version.minor, &version.build};
  const char* c = names.release;
  for (int* part : parts) {
    if (*c < '0' || *c > '9') break;
    long value = 0;
    while (*c >= '0' && *c <= '9' && value < 1000000) value = value * 10 + (*c++ - '0');
    *part = static_cast<int>(value);
    if (*c != '.') break;
    ++c;
  }
  return version;
}

std::optional<ustring> EnvironmentVariable(ustring_view name) {
  // A name with "=" or a zero character could never be set; getenv would misread it.
  if (name.empty() || name.find(u'=') != ustring_view::npos ||
      name.find(u'\0') != ustring_view::npos) {
    return std::nullopt;
  }
  const char* value = std::getenv(ToUtf8(name).c_str());
  if (!value) return std::nullopt;
  return FromUtf8(value);
}

}  // namespace wagora::platform
