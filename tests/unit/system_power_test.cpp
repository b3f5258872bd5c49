// Session and power requests: the dry run, and a refusal on the bus reported with its reason.
#include "platform/system_power.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace wagora::testing {
namespace {

using platform::SystemRequest;

// Sets or removes WAGOTO_DRY_SYSTEM for one test and puts back what the test runner set.
class DryVariable {
 public:
  DryVariable() {
    const char* old = std::getenv("WAGOTO_DRY_SYSTEM");
    if (old) saved_ = old;
    hadOne_ = old != nullptr;
  }
  ~DryVariable() {
    if (hadOne_) {
      setenv("WAGOTO_DRY_SYSTEM", saved_.c_str(), 1);
    } else {
      unsetenv("WAGOTO_DRY_SYSTEM");
    }
  }
  void Set(const char* value) {
    if (value) {
      setenv("WAGOTO_DRY_SYSTEM", value, 1);
    } else {
      unsetenv("WAGOTO_DRY_SYSTEM");
    }
  }

 private:
  std::string saved_;
  bool hadOne_ = false;
};

TEST(SystemPowerTest, DryRunsPrintTheRequest) {
  DryVariable dry;
  struct Case {
    const char* value;
    bool isDry;
  } cases[] = {{"1", true}, {"yes", true}, {"0", false}, {"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    dry.Set(c.value);
    EXPECT_EQ(platform::SystemRequestsAreDry(), c.isDry) << (c.value ? c.value : "(unset)");
  }

  dry.Set("1");
  ::testing::internal::CaptureStdout();
  for (SystemRequest request :
       {SystemRequest::kRestart, SystemRequest::kPowerOff, SystemRequest::kLogout,
        SystemRequest::kForcedLogout, SystemRequest::kSuspend}) {
    EXPECT_EQ(platform::MakeSystemRequest(request), "");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "restart\npoweroff\nlogout\nlogout\nsuspend\n");
}

// A message bus of the test's own, on which no logind runs: every request is refused there, and
// the machine's own logind is never reached.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out = popen(
        "dbus-daemon --config-file=/usr/share/dbus-1/session.conf --fork --print-address=1 "
        "--print-pid=1 2>/dev/null",
        "r");
    if (!out) return;
    char line[512];
    if (std::fgets(line, sizeof line, out)) address_ = line;
    if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
    pclose(out);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) {
      address_.pop_back();
    }
  }
  ~PrivateBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  const std::string& Address() const { return address_; }

 private:
  std::string address_;
  int pid_ = 0;
};

TEST(SystemPowerTest, RefusedRequestsSayWhy) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon cannot be started here";
  for (SystemRequest request :
       {SystemRequest::kRestart, SystemRequest::kPowerOff, SystemRequest::kSuspend,
        SystemRequest::kLogout, SystemRequest::kForcedLogout}) {
    const std::string failure = platform::MakeSystemRequestOnBus(request, bus.Address());
    EXPECT_NE(failure.find("org.freedesktop.login1"), std::string::npos)
        << platform::SystemRequestName(request) << ": " << failure;
    // The reason is logind's (here the bus's) own words, without the D-Bus error name.
    EXPECT_EQ(failure.find("GDBus.Error"), std::string::npos) << failure;
  }
  EXPECT_NE(platform::MakeSystemRequestOnBus(SystemRequest::kRestart, "unix:path=/nonexistent"),
            "");
}

}  // namespace
}  // namespace wagora::testing
