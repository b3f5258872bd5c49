// The fonts installed for the user, as the desktop's font configuration lists them.
#pragma once

#include <vector>

#include "base/text.h"

namespace wagora::platform {

// The family names of the installed fonts, each once, sorted. A family that carries a Japanese
// name is listed under it (IPAゴシック rather than IPAGothic). Empty when the font configuration
// library is missing.
const std::vector<ustring>& FontFamilies();
// The name a family is listed under in FontFamilies, given any of its names (IPAGothic gives
// IPAゴシック); a name no installed font has stays as it is.
ustring ListedFamilyName(ustring_view family);

}  // namespace wagora::platform
