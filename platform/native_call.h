// Calls into shared libraries: loading a library, finding a routine, calling it with the machine's
// C calling convention, unloading.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/text.h"

namespace wagora::platform {

// A routine of a loaded library; callable only while its library stays loaded.
using NativeRoutine = void (*)();

// One argument of a call: an address (texts, buffers, cells, structures) or a 32-bit integer
// passed by value. On x86-64 the two differ in width, so each says which it is.
struct NativeArgument {
  static NativeArgument Address(void* address) { return {true, address, 0}; }
  static NativeArgument Integer(int32_t value) { return {false, nullptr, value}; }

  bool isAddress = false;
  void* address = nullptr;
  int32_t integer = 0;
};

// A loaded shared library, unloaded when the object goes.
class NativeLibrary {
 public:
  // Loads a library by the name a script gives ("\" read as "/"). The names tried, in order: the
  // name as given (a bare name is searched on the library path, a name with a folder is a path),
  // then the file part as lib<name>.so, then the name with ".so" appended. So "m" finds libm.so,
  // and "plugins/tool" finds plugins/libtool.so or plugins/tool.so. Nothing when none loads.
  static std::unique_ptr<NativeLibrary> Load(ustring_view name);

  ~NativeLibrary();
  NativeLibrary(const NativeLibrary&) = delete;
  NativeLibrary& operator=(const NativeLibrary&) = delete;

  // The routine exported under that name (symbol names are UTF-8 bytes), or nullptr.
  NativeRoutine Find(const std::string& routine) const;

 private:
  explicit NativeLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// Calls a routine that returns a 32-bit integer. Nothing when the call cannot be prepared.
std::optional<int32_t> CallNative(NativeRoutine routine, std::span<const NativeArgument> arguments);

}  // namespace wagora::platform
