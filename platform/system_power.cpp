// Session and power requests through logind's D-Bus interface, called with GIO (loaded when the
// first request is made). Each request is one synchronous call; logind asks the user for
// authorisation through the desktop's agent when its policy wants it, so the call may wait for
// the user and has no time limit.
#include "platform/system_power.h"

#include <gio/gio.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";

struct ErrorHolder {
  GError* error = nullptr;
  ErrorHolder() = default;
  ErrorHolder(const ErrorHolder&) = delete;
  ErrorHolder& operator=(const ErrorHolder&) = delete;
  ~ErrorHolder() {
    if (error) WAGORA_LAZY(kGioLibrary, g_error_free)(error);
  }
  // logind's own words, without the D-Bus error name that GIO puts in front of them.
  std::string Message() {
    if (!error) return "unknown failure";
    WAGORA_LAZY(kGioLibrary, g_dbus_error_strip_remote_error)(error);
    return error->message;
  }
};

struct Connection {
  GDBusConnection* bus = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (bus) WAGORA_LAZY(kGioLibrary, g_object_unref)(bus);
  }
};

struct Reply {
  GVariant* value = nullptr;
  Reply() = default;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() {
    if (value) WAGORA_LAZY(kGioLibrary, g_variant_unref)(value);
  }
};

// One call of logind; `arguments` is a floating variant that the call consumes.
bool Call(GDBusConnection* bus, const char* path, const char* interface, const char* method,
          GVariant* arguments, Reply& reply, ErrorHolder& failure) {
  reply.value = WAGORA_LAZY(kGioLibrary, g_dbus_connection_call_sync)(
      bus, kLogind, path, interface, method, arguments, nullptr,
      G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION, G_MAXINT, nullptr, &failure.error);
  return reply.value != nullptr;
}

// The object path of the session this program runs in: the one the desktop named in the
// environment, else the one logind finds for this process.
bool OwnSession(GDBusConnection* bus, std::string& path, ErrorHolder& failure) {
  Reply reply;
  const char* id = std::getenv("XDG_SESSION_ID");
  const bool found =
      id && *id
          ? Call(bus, kManagerPath, kManager, "GetSession",
                 WAGORA_LAZY(kGioLibrary, g_variant_new)("(s)", id), reply, failure)
          : Call(bus, kManagerPath, kManager, "GetSessionByPID",
                 WAGORA_LAZY(kGioLibrary, g_variant_new)("(u)", static_cast<guint32>(getpid())),
                 reply, failure);
  if (!found) return false;
  const gchar* text = nullptr;
  WAGORA_LAZY(kGioLibrary, g_variant_get)(reply.value, "(&o)", &text);
  path = text ? text : "";
  return !path.empty();
}

std::string Request(GDBusConnection* bus, SystemRequest request) {
  ErrorHolder failure;
  Reply reply;
  auto interactive = [] { return WAGORA_LAZY(kGioLibrary, g_variant_new)("(b)", TRUE); };
  bool done = false;
  switch (request) {
    case SystemRequest::kRestart:
      done = Call(bus, kManagerPath, kManager, "Reboot", interactive(), reply, failure);
      break;
    case SystemRequest::kPowerOff:
      done = Call(bus, kManagerPath, kManager, "PowerOff", interactive(), reply, failure);
      break;
    case SystemRequest::kSuspend:
      done = Call(bus, kManagerPath, kManager, "Suspend", interactive(), reply, failure);
      break;
    case SystemRequest::kLogout:
    case SystemRequest::kForcedLogout: {
      std::string session;
      if (!OwnSession(bus, session, failure)) break;
      // Ending the session asks its programs to quit and kills those that do not; the forced
      // form kills them at once.
      done = request == SystemRequest::kLogout
                 ? Call(bus, session.c_str(), kSession, "Terminate", nullptr, reply, failure)
                 : Call(bus, session.c_str(), kSession, "Kill",
                        WAGORA_LAZY(kGioLibrary, g_variant_new)("(si)", "all", SIGKILL), reply,
                        failure);
      break;
    }
  }
  return done ? std::string() : failure.Message();
}

}  // namespace

const char* SystemRequestName(SystemRequest request) {
  switch (request) {
    case SystemRequest::kRestart:
      return "restart";
    case SystemRequest::kPowerOff:
      return "poweroff";
    case SystemRequest::kLogout:
    case SystemRequest::kForcedLogout:
      return "logout";
    case SystemRequest::kSuspend:
      return "suspend";
  }
  return "";
}

bool SystemRequestsAreDry() {
  const char* dry = std::getenv("WAGOTO_DRY_SYSTEM");
  return dry && *dry && std::strcmp(dry, "0") != 0;
}

std::string MakeSystemRequest(SystemRequest request) {
  if (SystemRequestsAreDry()) {
    std::printf("%s\n", SystemRequestName(request));
    std::fflush(stdout);
    return {};
  }
  if (!kGioLibrary.Loaded()) return kGioLibrary.Failure();
  ErrorHolder failure;
  Connection connection;
  connection.bus =
      WAGORA_LAZY(kGioLibrary, g_bus_get_sync)(G_BUS_TYPE_SYSTEM, nullptr, &failure.error);
  if (!connection.bus) return "the system bus cannot be reached: " + failure.Message();
  return Request(connection.bus, request);
}

std::string MakeSystemRequestOnBus(SystemRequest request, const std::string& address) {
  if (!kGioLibrary.Loaded()) return kGioLibrary.Failure();
  ErrorHolder failure;
  Connection connection;
  connection.bus = WAGORA_LAZY(kGioLibrary, g_dbus_connection_new_for_address_sync)(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &failure.error);
  if (!connection.bus) return failure.Message();
  return Request(connection.bus, request);
}

}  // namespace wagora::platform
