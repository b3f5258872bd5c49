// Calls into shared libraries through dlopen, dlsym and libffi.
#include "platform/native_call.h"

#include <dlfcn.h>
#include <ffi.h>

#include <vector>

#include "platform/os.h"

namespace wagora::platform {

namespace {

std::vector<std::string> LibraryCandidates(const std::string& given) {
  const size_t slash = given.rfind('/');
  const size_t filePart = slash == std::string::npos ? 0 : slash + 1;
  return {
      given,
      given.substr(0, filePart) + "lib" + given.substr(filePart) + ".so",
      given + ".so",
  };
}

}  // namespace

std::unique_ptr<NativeLibrary> NativeLibrary::Load(ustring_view name) {
  // An empty name would hand back the running program itself.
  if (name.empty()) return nullptr;
  for (const std::string& candidate : LibraryCandidates(NativePath(name))) {
    if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      return std::unique_ptr<NativeLibrary>(new NativeLibrary(handle));
    }
  }
  return nullptr;
}

NativeLibrary::~NativeLibrary() {
  dlclose(handle_);
}

NativeRoutine NativeLibrary::Find(const std::string& routine) const {
  if (routine.empty()) return nullptr;
  return reinterpret_cast<NativeRoutine>(dlsym(handle_, routine.c_str()));
}

std::optional<int32_t> CallNative(NativeRoutine routine,
                                  std::span<const NativeArgument> arguments) {
  if (!routine) return std::nullopt;
  std::vector<ffi_type*> types;
  std::vector<void*> values;
  types.reserve(arguments.size());
  values.reserve(arguments.size());
  for (const NativeArgument& argument : arguments) {
    types.push_back(argument.isAddress ? &ffi_type_pointer : &ffi_type_sint32);
    values.push_back(argument.isAddress
                         ? const_cast<void**>(&argument.address)
                         : static_cast<void*>(const_cast<int32_t*>(&argument.integer)));
  }
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(arguments.size()), &ffi_type_sint32,
                   types.data()) != FFI_OK) {
    return std::nullopt;
  }
  // libffi widens results narrower than a register to a full ffi_arg.
  ffi_arg result = 0;
  ffi_call(&cif, routine, &result, values.data());
  return static_cast<int32_t>(result);
}

}  // namespace wagora::platform
