// Shared libraries loaded when a script first needs them instead of at every start: each costs
// milliseconds of relocation and initialisers that a script which never uses it should not pay.
#pragma once

#include <mutex>
#include <string>

namespace wagora::platform {

class LazyLibrary {
 public:
  // `soname` is the name the library was linked against at build time, so that the same ABI is
  // found; the library is not touched until first asked for.
  explicit constexpr LazyLibrary(const char* soname) : soname_(soname) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Loads the library on the first call; false when it cannot be loaded, then and ever after.
  // Every entry point checks this before calling into the library.
  bool Loaded();
  // Why loading failed, for messages; empty when it loaded.
  std::string Failure();

  // The address of `symbol` in the library or the libraries it depends on; null when the library
  // is not loaded or has no such symbol.
  void* Find(const char* symbol);
  // As Find, for a caller that has checked Loaded(). A loaded library that lacks a function it
  // was built against ends the program with a message, as the dynamic linker would have at start.
  void* Require(const char* symbol);

 private:
  void Load();

  const char* soname_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string failure_;
};

// The libraries that only some scripts use. The names are set by the build from the libraries it
// found.
extern constinit LazyLibrary kCurlLibrary;     // HTTP transfers
extern constinit LazyLibrary kArchiveLibrary;  // packing and unpacking archives
extern constinit LazyLibrary kGioLibrary;      // trash, default applications, user folders
extern constinit LazyLibrary kMecabLibrary;    // readings of Japanese text

}  // namespace wagora::platform

// The function `name` of `library` as a pointer of the type its header declares, found once per
// call site: `WAGORA_LAZY(kCurlLibrary, curl_easy_init)()`. The library must have been checked
// with Loaded() first. A function-like macro of the same name in the library's header is not
// expanded here, as `name` is never followed by "(".
#define WAGORA_LAZY(library, name)                                                              \
  ([]() -> decltype(&::name) {                                                                  \
    static const auto function = reinterpret_cast<decltype(&::name)>((library).Require(#name)); \
    return function;                                                                            \
  }())
