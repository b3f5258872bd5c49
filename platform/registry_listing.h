// Listing the emulated registry: the subkeys and the value names of a key.
#pragma once

#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora::platform {

// The names of the subkeys of a key ("HKEY_CURRENT_USER\Software"), in the registry's order
// (alphabetical, without regard to letter case); nothing when the key does not exist. A root key
// alone always exists.
std::optional<std::vector<ustring>> RegistrySubkeys(ustring_view keyPath);

// The names of the values of a key, in the order they were first written; the default value has
// the empty name. Nothing when the key does not exist.
std::optional<std::vector<ustring>> RegistryValueNames(ustring_view keyPath);

}  // namespace wagora::platform
