// Loading shared libraries on first use with dlopen.
#include "platform/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace wagora::platform {

constinit LazyLibrary kCurlLibrary(WAGORA_CURL_SONAME);
constinit LazyLibrary kArchiveLibrary(WAGORA_ARCHIVE_SONAME);
constinit LazyLibrary kGioLibrary(WAGORA_GIO_SONAME);
constinit LazyLibrary kMecabLibrary(WAGORA_MECAB_SONAME);
constinit LazyLibrary kIcuLibrary(WAGORA_ICU_SONAME);
constinit LazyLibrary kSqliteLibrary(WAGORA_SQLITE_SONAME);
constinit LazyLibrary kPcre2Library(WAGORA_PCRE2_SONAME);
constinit LazyLibrary kFfiLibrary(WAGORA_FFI_SONAME);
constinit LazyLibrary kPangoCairoLibrary(WAGORA_PANGOCAIRO_SONAME);
constinit LazyLibrary kPixbufLibrary(WAGORA_PIXBUF_SONAME);
constinit LazyLibrary kJpegLibrary(WAGORA_JPEG_SONAME);

void LazyLibrary::Load() {
  // Local: the library's symbols must not take the place of another library's of the same name.
  // Now: a missing dependency shows at once, not as a failed call in the middle of a transfer.
  // The library stays loaded for the life of the process, as pointers into it are kept.
  handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* error = dlerror();
    failure_ =
        std::make_unique<std::string>(error ? error : std::string(soname_) + ": cannot be loaded");
  }
}

bool LazyLibrary::Loaded() {
  std::call_once(once_, &LazyLibrary::Load, this);
  return handle_ != nullptr;
}

std::string LazyLibrary::Failure() {
  Loaded();
  return failure_ ? *failure_ : std::string();
}

void* LazyLibrary::Find(const char* symbol) {
  if (!Loaded()) return nullptr;
  return dlsym(handle_, symbol);
}

void* LazyLibrary::Require(const char* symbol) {
  if (void* address = Find(symbol)) return address;
  // Reached only when a library of the right name lacks a function of the version built against,
  // or when a caller did not check Loaded(): go no further, but leave what was written intact.
  const std::string why = Loaded() ? std::string(soname_) + ": no function " + symbol : Failure();
  std::fflush(nullptr);
  std::fprintf(stderr, "wagoto: %s\n", why.c_str());
  std::_Exit(127);
}

}  // namespace wagora::platform
