// Shared libraries loaded when a script first needs them instead of at every start: each costs
// milliseconds of relocation and initialisers that a script which never uses it should not pay.
#pragma once

#include <memory>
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
  // Made only when loading fails: a std::string member has no constant initialiser with every
  // standard library (libstdc++ 12 under clang 14), which these constinit objects need.
  std::unique_ptr<std::string> failure_;
};

// The libraries that only some scripts use. The names are set by the build from the libraries it
// found.
extern constinit LazyLibrary kCurlLibrary;     // HTTP transfers
extern constinit LazyLibrary kArchiveLibrary;  // packing and unpacking archives
extern constinit LazyLibrary kGioLibrary;      // trash, default applications, user folders
extern constinit LazyLibrary kMecabLibrary;    // readings of Japanese text
// ICU's library of calendars and formats: dates, currency and percent texts, width and kana
// forms, letter case. ICU's common library, which it depends on, is found through it.
extern constinit LazyLibrary kIcuLibrary;
extern constinit LazyLibrary kSqliteLibrary;  // the emulated registry
extern constinit LazyLibrary kPcre2Library;   // patterns (the library of 16-bit code units)
extern constinit LazyLibrary kFfiLibrary;     // calls into the routines of other libraries
// Drawing: pango's cairo library, through which cairo, pango and GObject are found as well.
extern constinit LazyLibrary kPangoCairoLibrary;
extern constinit LazyLibrary kPixbufLibrary;  // reading picture files of every format
extern constinit LazyLibrary kJpegLibrary;    // writing JPEG files

}  // namespace wagora::platform

// The function `name` of `library` as a pointer of the type its header declares, found once per
// call site: `WAGORA_LAZY(kCurlLibrary, curl_easy_init)()`; for a variable, its address. The
// library must have been checked with Loaded() first. A function-like macro of the same name in
// the library's header is not expanded here, as `name` is never followed by "(".
#define WAGORA_LAZY(library, name) WAGORA_LAZY_SYMBOL(library, name, #name)

// As WAGORA_LAZY for libraries whose headers rename every function by a macro, so that a program
// built against one version cannot bind to another: ICU's `ucal_open` is `ucal_open_72`. The
// symbol looked up is the name after that macro.
#define WAGORA_LAZY_RENAMED(library, name) \
  WAGORA_LAZY_SYMBOL(library, name, WAGORA_LAZY_STRING(name))

// Helpers of the two above. The argument of WAGORA_LAZY_STRING is expanded before it is quoted,
// as it is passed on from another macro.
#define WAGORA_LAZY_STRING(name) #name
#define WAGORA_LAZY_SYMBOL(library, name, symbol)                                                \
  ([]() -> decltype(&::name) {                                                                   \
    static const auto function = reinterpret_cast<decltype(&::name)>((library).Require(symbol)); \
    return function;                                                                             \
  }())
