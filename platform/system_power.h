// Requests that end the user's session or the computer's operation, made to systemd-logind.
#pragma once

#include <string>

namespace wagora::platform {

enum class SystemRequest {
  kRestart,       // restart the computer
  kPowerOff,      // shut the computer down and power it off
  kLogout,        // end the user's session
  kForcedLogout,  // end the user's session, killing its programs at once
  kSuspend,       // enter the low-power state
};

// The word a dry run prints for a request: restart, poweroff, logout or suspend.
const char* SystemRequestName(SystemRequest request);

// Whether requests are only printed: the environment variable WAGOTO_DRY_SYSTEM is set to
// anything but "" or "0". Tests set it so that no test can ever end the machine's operation.
bool SystemRequestsAreDry();

// Makes the request of logind on the system bus, or, in a dry run, prints its name as one line
// on standard output and does nothing else. Answers an empty text when the request was accepted,
// otherwise why the bus or logind refused it.
std::string MakeSystemRequest(SystemRequest request);

// As MakeSystemRequest, on the bus at `address` instead of the system bus and never as a dry run.
// Tests use it with a bus of their own, which the machine's logind is not on.
std::string MakeSystemRequestOnBus(SystemRequest request, const std::string& address);

}  // namespace wagora::platform
