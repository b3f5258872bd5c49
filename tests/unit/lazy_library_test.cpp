// Libraries loaded on first use: the sonames the build found load and hold the functions called
// through them, and a library that is not there is reported instead of called.
#include "platform/lazy_library.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstring>

namespace wagora::testing {
namespace {

using platform::LazyLibrary;

constinit LazyLibrary missingLibrary("libwagora-no-such-library.so.1");
constinit LazyLibrary cLibrary("libc.so.6");

TEST(LazyLibrary, TheConfiguredLibrariesLoadWithTheirFunctions) {
  struct Case {
    LazyLibrary& library;
    const char* function;
  };
  const Case cases[] = {
      {platform::kCurlLibrary, "curl_easy_init"},
      {platform::kArchiveLibrary, "archive_read_new"},
      {platform::kArchiveLibrary, "archive_entry_new"},
      {platform::kGioLibrary, "g_file_trash"},
      // GLib and GObject are found through GIO, which depends on them.
      {platform::kGioLibrary, "g_free"},
      {platform::kGioLibrary, "g_object_unref"},
      {platform::kMecabLibrary, "mecab_new2"},
      {platform::kSqliteLibrary, "sqlite3_open_v2"},
      {platform::kPcre2Library, "pcre2_compile_16"},
      {platform::kFfiLibrary, "ffi_call"},
      // A variable is found as a function is.
      {platform::kFfiLibrary, "ffi_type_pointer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    ASSERT_TRUE(c.library.Loaded()) << c.library.Failure();
    EXPECT_EQ(c.library.Failure(), "");
    EXPECT_NE(c.library.Find(c.function), nullptr);
  }
  EXPECT_EQ(platform::kCurlLibrary.Find("wagora_no_such_function"), nullptr);
}

TEST(LazyLibrary, AMissingLibraryIsReportedAndFindsNothing) {
  EXPECT_FALSE(missingLibrary.Loaded());
  EXPECT_NE(missingLibrary.Failure().find("libwagora-no-such-library.so.1"), std::string::npos);
  EXPECT_EQ(missingLibrary.Find("strlen"), nullptr);
  // Asked again, it stays missing.
  EXPECT_FALSE(missingLibrary.Loaded());
}

TEST(LazyLibrary, ACallSiteCallsTheLibrarysFunction) {
  ASSERT_TRUE(cLibrary.Loaded());
  const auto length = [](const char* text) { return WAGORA_LAZY(cLibrary, strlen)(text); };
  EXPECT_EQ(length("abc"), 3u);
  EXPECT_EQ(length(""), 0u);
  EXPECT_EQ(reinterpret_cast<void*>(WAGORA_LAZY(cLibrary, strlen)), cLibrary.Find("strlen"));
}

TEST(LazyLibrary, ARenamedFunctionIsFoundByTheNameItsHeaderGivesIt) {
  // ICU's header renames u_toupper with the version of the library, and the function lives in
  // ICU's common library, which is found through the library of formats that depends on it.
  ASSERT_TRUE(platform::kIcuLibrary.Loaded()) << platform::kIcuLibrary.Failure();
  EXPECT_EQ(WAGORA_LAZY_RENAMED(platform::kIcuLibrary, u_toupper)(U'a'), U'A');
  EXPECT_EQ(platform::kIcuLibrary.Find("u_toupper"), nullptr);
}

TEST(LazyLibraryDeathTest, AMissingFunctionEndsTheProgramWithAMessage) {
  EXPECT_EXIT(WAGORA_LAZY(missingLibrary, strlen)("abc"), ::testing::ExitedWithCode(127),
              "libwagora-no-such-library.so.1");
}

}  // namespace
}  // namespace wagora::testing
