// HTTP and HTTPS transfers through the machine's internet client library (libcurl).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wagora::platform {

// The pieces a body of known length is read in; progress is reported before each of them.
inline constexpr uint64_t kHttpPieceBytes = 4096;

// How long a transfer may take. The defaults can be changed by environment variables, so that
// tests and batch jobs can set their own:
//   WAGOTO_HTTP_CONNECT_TIMEOUT   seconds to connect (default 30)
//   WAGOTO_HTTP_LOW_SPEED         bytes a second below which a transfer counts as stalled (100)
//   WAGOTO_HTTP_LOW_SPEED_TIME    seconds a transfer may stay stalled (30)
//   WAGOTO_HTTP_TIMEOUT           seconds a whole transfer may take (1800)
struct HttpLimits {
  long connectSeconds = 30;
  // A server that trickles a few bytes now and then would otherwise hold the script forever.
  long lowSpeedBytes = 100;
  long lowSpeedSeconds = 30;
  long totalSeconds = 1800;
};
// The limits of this process: the defaults above with the environment's changes, read once.
const HttpLimits& DefaultHttpLimits();

struct HttpRequest {
  std::string url;    // an http: or https: address; other schemes are refused
  std::string agent;  // the User-Agent header
  bool post = false;  // POST `body` instead of a GET
  std::string body;
  std::vector<std::string> headers;  // extra header lines ("Name: value")
  bool http10 = false;               // send the request as HTTP/1.0
  bool followRedirects = true;
  HttpLimits limits = DefaultHttpLimits();
  size_t maxBodyBytes = size_t{1} << 30;
  // Receives the body piece by piece instead of `HttpResponse::body` (a download written straight
  // to a file); false ends the transfer as a failed read (the sink says why in `failure`).
  std::function<bool(std::string_view bytes, std::string& failure)> onBody;
  // Called before each piece of kHttpPieceBytes of a body whose length the server announced,
  // and once more when the body is complete, with the bytes read so far and the length.
  std::function<void(uint64_t done, uint64_t length)> onPiece;
  // Called now and then while the transfer waits for the network; false cancels it.
  std::function<bool()> onWait;
};

enum class HttpOutcome {
  kDone,        // the whole body was read
  kCannotOpen,  // no response: a bad or refused address, no connection, no valid answer
  kHttpError,   // the server answered with a status of 400 or more (`body` holds its page)
  kReadFailed,  // the body broke off, fell short of its announced length, or was too slow
  kTooLarge,    // the body outgrew maxBodyBytes
  kCancelled,   // onWait asked to stop
  kNotStored,   // onBody refused a piece of the body (`failure` holds its reason)
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::kCannotOpen;
  long status = 0;         // the final HTTP status, 0 when none arrived
  std::string body;        // the bytes read, possibly partial after a failure (none with onBody)
  uint64_t bodyBytes = 0;  // how many bytes of the body arrived
  std::string failure;     // a description of what went wrong
};

// Runs one request synchronously. Exceptions thrown by the callbacks end the transfer and are
// rethrown to the caller once the connection is cleaned up.
HttpResponse HttpTransfer(const HttpRequest& request);

}  // namespace wagora::platform
