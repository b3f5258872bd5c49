// The resource tables compiled into the program (UTF-8 data files under resources/).
#pragma once

#include <cstddef>

namespace wagora {

struct EmbeddedResource {
  int number;  // 0 ends the list
  const char* data;
  std::size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];

}  // namespace wagora
