// The open-file filter of scripts ("Label|*.wgt|...") rewritten as a wx wildcard.
#pragma once

#include "base/text.h"

namespace wagora::platform {

// Pairs of label and patterns separated by "|", with an optional trailing "|". A lone
// pattern labels itself, "*.*" means every file, and Latin letters match either case.
// The empty text when no filter is given.
ustring WxWildcardOf(ustring_view filter);

}  // namespace wagora::platform
