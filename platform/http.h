// HTTP and HTTPS transfers through the machine's internet client library (libcurl).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wagora::platform {

// The pieces a body of known length is read in; progress is reported before each of them.
inline constexpr uint64_t kHttpPieceBytes = 4096;

struct HttpRequest {
  std::string url;    // an http: or https: address; other schemes are refused
  std::string agent;  // the User-Agent header
  bool post = false;  // POST `body` instead of a GET
  std::string body;
  std::vector<std::string> headers;  // extra header lines ("Name: value")
  bool http10 = false;               // send the request as HTTP/1.0
  bool followRedirects = true;
  long connectTimeoutSeconds = 30;
  // A transfer during which no byte arrives for this long is given up, so that a server that
  // stops answering never holds the script forever.
  long stallTimeoutSeconds = 60;
  size_t maxBodyBytes = size_t{1} << 30;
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
  kReadFailed,  // the response broke off while its body was read
  kTooLarge,    // the body outgrew maxBodyBytes
  kCancelled,   // onWait asked to stop
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::kCannotOpen;
  long status = 0;      // the final HTTP status, 0 when none arrived
  std::string body;     // the bytes read, possibly partial after a failure
  std::string failure;  // a description of what went wrong
};

// Runs one request synchronously. Exceptions thrown by the callbacks end the transfer and are
// rethrown to the caller once the connection is cleaned up.
HttpResponse HttpTransfer(const HttpRequest& request);

}  // namespace wagora::platform
