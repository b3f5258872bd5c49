// Where the ELF image of an executable file ends, so that data appended after it can be found.
#pragma once

#include <cstdint>
#include <string>

namespace wagora::platform {

// Where the ELF image of a file ends (after its section header table); 0 when the file is not
// a little-endian ELF image or its table does not lie inside the file.
uint64_t ImageEnd(const std::string& path);

}  // namespace wagora::platform
