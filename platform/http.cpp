// HTTP transfers through libcurl: synchronous requests on a handle that is kept between them.
// libcurl is loaded by the first transfer.
#include "platform/http.h"

// curl.h otherwise turns curl_easy_setopt and curl_easy_getinfo into checking macros that call the
// linked functions, which this program does not link.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "platform/lazy_library.h"

namespace wagora::platform {

namespace {

// Waiting callbacks run at most this often: often enough for a responsive window, rarely enough
// that a fast transfer is not slowed by event passes.
constexpr auto kWaitInterval = std::chrono::milliseconds(40);
constexpr long kMaxRedirects = 10;

// A limit from the environment: a whole positive number of at most a year, or the default.
long LimitFromEnvironment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value <= 0 || value > 366L * 24 * 3600) return fallback;
  return value;
}

// curl_easy_setopt and curl_easy_getinfo of the loaded library, which take any type of value.
template <typename Value>
CURLcode SetOption(CURL* handle, CURLoption option, Value value) {
  return WAGORA_LAZY(kCurlLibrary, curl_easy_setopt)(handle, option, value);
}
template <typename Value>
CURLcode GetInfo(CURL* handle, CURLINFO info, Value* value) {
  return WAGORA_LAZY(kCurlLibrary, curl_easy_getinfo)(handle, info, value);
}

void InitialiseOnce() {
  static const bool initialised = [] {
    return WAGORA_LAZY(kCurlLibrary, curl_global_init)(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  (void)initialised;
}

// One idle handle survives between requests so that its connection and name caches are reused.
// A transfer started while another runs (from a progress or event procedure) gets a fresh one.
class HandleLease {
 public:
  HandleLease() {
    if (idle_ != nullptr) {
      handle_ = idle_;
      idle_ = nullptr;
      WAGORA_LAZY(kCurlLibrary, curl_easy_reset)(handle_);
    } else {
      InitialiseOnce();
      handle_ = WAGORA_LAZY(kCurlLibrary, curl_easy_init)();
    }
  }
  ~HandleLease() {
    if (handle_ == nullptr) return;
    if (idle_ == nullptr) {
      idle_ = handle_;
    } else {
      WAGORA_LAZY(kCurlLibrary, curl_easy_cleanup)(handle_);
    }
  }
  HandleLease(const HandleLease&) = delete;
  HandleLease& operator=(const HandleLease&) = delete;

  CURL* get() const { return handle_; }

 private:
  static inline CURL* idle_ = nullptr;
  CURL* handle_ = nullptr;
};

struct SlistDeleter {
  void operator()(curl_slist* list) const { WAGORA_LAZY(kCurlLibrary, curl_slist_free_all)(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

void AppendHeader(HeaderList& headers, const char* line) {
  headers.reset(WAGORA_LAZY(kCurlLibrary, curl_slist_append)(headers.release(), line));
}

struct Transfer {
  Transfer(const HttpRequest& request, CURL* handle) : request(request), handle(handle) {}

  const HttpRequest& request;
  CURL* handle;
  HttpResponse response;
  bool answered = false;     // the headers of the final response have arrived
  bool lengthKnown = false;  // `length` has been read from the response
  uint64_t length = 0;       // the announced body length; 0 when none was announced
  uint64_t nextPiece = 0;    // where the next piece of the body starts
  uint64_t received = 0;     // bytes of the final response's body so far
  // The final response's own Content-Length, read from its header: curl ignores a length it
  // cannot hold and reads to the end of the connection instead.
  bool lengthAnnounced = false;
  uint64_t announcedLength = 0;
  bool impossibleLength = false;  // a Content-Length that no body can have
  bool chunked = false;           // the body comes in chunks: its Content-Length means nothing
  bool tooLarge = false;
  bool cancelled = false;
  bool notStored = false;
  std::string storeFailure;
  std::exception_ptr error;
  std::chrono::steady_clock::time_point lastWait{};
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string_view TrimHeaderValue(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                            value.back() == '\n')) {
    value.remove_suffix(1);
  }
  return value;
}

// Reads a Content-Length header: decimal digits only, at most what a file can hold. A second
// header with another value makes the length as impossible as a malformed one.
void ReadContentLength(Transfer& transfer, std::string_view value) {
  value = TrimHeaderValue(value);
  uint64_t length = 0;
  bool valid = !value.empty() && value.size() <= 19;
  for (const char c : value) {
    if (c < '0' || c > '9') valid = false;
    if (valid) length = length * 10 + static_cast<uint64_t>(c - '0');
  }
  if (valid && length > static_cast<uint64_t>(INT64_MAX)) valid = false;
  if (!valid || (transfer.lengthAnnounced && transfer.announcedLength != length)) {
    transfer.impossibleLength = true;
    return;
  }
  transfer.lengthAnnounced = true;
  transfer.announcedLength = length;
}

std::string ShortBodyFailure(const Transfer& transfer) {
  return "the body ended after " + std::to_string(transfer.received) + " of the " +
         std::to_string(transfer.announcedLength) + " bytes its length announced";
}

long ResponseStatus(CURL* handle) {
  long status = 0;
  GetInfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    transfer.answered = false;
    transfer.lengthAnnounced = false;
    transfer.impossibleLength = false;
    transfer.chunked = false;
  } else if (StartsWithNoCase(line, "content-length:")) {
    ReadContentLength(transfer, line.substr(15));
  } else if (StartsWithNoCase(line, "transfer-encoding:")) {
    transfer.chunked = line.find("chunked") != std::string_view::npos;
  } else if (line == "\r\n" || line == "\n") {
    // Interim answers and redirects about to be followed are not the response yet.
    const long status = ResponseStatus(transfer.handle);
    const bool redirect = status >= 300 && status < 400 && transfer.request.followRedirects;
    transfer.answered = status >= 200 && !redirect;
    // A body announced with a length no body can have is refused before any of it is read.
    if (transfer.answered && transfer.impossibleLength && !transfer.chunked) return 0;
  }
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  transfer.answered = true;
  std::string& body = transfer.response.body;
  const bool errorPage = ResponseStatus(transfer.handle) >= 400;
  if (!transfer.lengthKnown) {
    transfer.lengthKnown = true;
    curl_off_t length = -1;
    GetInfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer.length = length > 0 ? static_cast<uint64_t>(length) : 0;
    if (!transfer.request.onBody || errorPage) {
      body.reserve(std::min<uint64_t>(transfer.length, transfer.request.maxBodyBytes));
    }
  }
  if (transfer.length > transfer.request.maxBodyBytes ||
      transfer.received + n > transfer.request.maxBodyBytes) {
    transfer.tooLarge = true;
    return 0;  // a short count ends the transfer
  }
  if (transfer.length > 0 && transfer.request.onPiece && !errorPage) {
    const uint64_t end = transfer.received + n;
    try {
      while (transfer.nextPiece < end && transfer.nextPiece < transfer.length) {
        transfer.request.onPiece(transfer.nextPiece, transfer.length);
        transfer.nextPiece += kHttpPieceBytes;
      }
    } catch (...) {
      transfer.error = std::current_exception();
      return 0;
    }
  }
  transfer.received += n;
  // An error page stays in memory for the caller to look at; only the body asked for goes on.
  if (transfer.request.onBody && !errorPage) {
    try {
      if (!transfer.request.onBody(std::string_view(data, n), transfer.storeFailure)) {
        transfer.notStored = true;
        return 0;
      }
    } catch (...) {
      transfer.error = std::current_exception();
      return 0;
    }
  } else {
    body.append(data, n);
  }
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!transfer.request.onWait) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - transfer.lastWait < kWaitInterval) return 0;
  transfer.lastWait = now;
  try {
    if (!transfer.request.onWait()) {
      transfer.cancelled = true;
      return 1;
    }
  } catch (...) {
    transfer.error = std::current_exception();
    return 1;
  }
  return 0;
}

}  // namespace

const HttpLimits& DefaultHttpLimits() {
  static const HttpLimits limits = [] {
    HttpLimits chosen;
    chosen.connectSeconds =
        LimitFromEnvironment("WAGOTO_HTTP_CONNECT_TIMEOUT", chosen.connectSeconds);
    chosen.lowSpeedBytes = LimitFromEnvironment("WAGOTO_HTTP_LOW_SPEED", chosen.lowSpeedBytes);
    chosen.lowSpeedSeconds =
        LimitFromEnvironment("WAGOTO_HTTP_LOW_SPEED_TIME", chosen.lowSpeedSeconds);
    chosen.totalSeconds = LimitFromEnvironment("WAGOTO_HTTP_TIMEOUT", chosen.totalSeconds);
    return chosen;
  }();
  return limits;
}

HttpResponse HttpTransfer(const HttpRequest& request) {
  if (!kCurlLibrary.Loaded()) {
    HttpResponse failed;
    failed.failure = "the internet client could not be loaded: " + kCurlLibrary.Failure();
    return failed;
  }
  HandleLease lease;
  CURL* handle = lease.get();
  if (handle == nullptr) {
    HttpResponse failed;
    failed.failure = "the internet client could not be started";
    return failed;
  }
  Transfer transfer(request, handle);
  char errorText[CURL_ERROR_SIZE] = {};

  HeaderList headers;
  for (const std::string& line : request.headers) AppendHeader(headers, line.c_str());
  // Never answered from a cache on the way, as a reload would.
  AppendHeader(headers, "Pragma: no-cache");
  AppendHeader(headers, "Cache-Control: no-cache");
  // The body goes out with the request instead of after a "100 Continue" round trip.
  AppendHeader(headers, "Expect:");

  SetOption(handle, CURLOPT_URL, request.url.c_str());
  // Only web addresses: a script's address must never read local files or other services.
  SetOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  SetOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  SetOption(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  SetOption(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  SetOption(handle, CURLOPT_USERAGENT, request.agent.c_str());
  SetOption(handle, CURLOPT_HTTPHEADER, headers.get());
  SetOption(handle, CURLOPT_NOSIGNAL, 1L);
  const HttpLimits& limits = request.limits;
  SetOption(handle, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  SetOption(handle, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
  SetOption(handle, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  SetOption(handle, CURLOPT_TIMEOUT, limits.totalSeconds);
  SetOption(handle, CURLOPT_ERRORBUFFER, errorText);
  if (request.http10)
    SetOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  if (request.post) {
    SetOption(handle, CURLOPT_POST, 1L);
    SetOption(handle, CURLOPT_POSTFIELDS, request.body.data());
    SetOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  SetOption(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  SetOption(handle, CURLOPT_HEADERDATA, &transfer);
  SetOption(handle, CURLOPT_WRITEFUNCTION, OnBody);
  SetOption(handle, CURLOPT_WRITEDATA, &transfer);
  SetOption(handle, CURLOPT_NOPROGRESS, 0L);
  SetOption(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  SetOption(handle, CURLOPT_XFERINFODATA, &transfer);

  const auto start = std::chrono::steady_clock::now();
  const CURLcode code = WAGORA_LAZY(kCurlLibrary, curl_easy_perform)(handle);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The handle keeps no pointer into this frame once the request is over.
  SetOption(handle, CURLOPT_ERRORBUFFER, nullptr);
  SetOption(handle, CURLOPT_HTTPHEADER, nullptr);
  if (transfer.error) std::rethrow_exception(transfer.error);

  HttpResponse& response = transfer.response;
  response.status = ResponseStatus(handle);
  response.bodyBytes = transfer.received;
  if (code == CURLE_OK) {
    if (response.status >= 400) {
      response.outcome = HttpOutcome::kHttpError;
      response.failure = "the server answered with status " + std::to_string(response.status);
      return std::move(response);
    }
    // A body that ends before the length its header announced is broken off, even when the
    // connection closed cleanly.
    const bool bodyless = response.status == 204 || response.status == 304;
    if (transfer.lengthAnnounced && !transfer.chunked && !bodyless &&
        transfer.received != transfer.announcedLength) {
      response.outcome = HttpOutcome::kReadFailed;
      response.failure = ShortBodyFailure(transfer);
      return std::move(response);
    }
    response.outcome = HttpOutcome::kDone;
    // The read that finds the end of the body is reported like the pieces before it.
    if (transfer.length > 0 && request.onPiece) {
      request.onPiece(transfer.received, transfer.length);
    }
    return std::move(response);
  }
  response.failure =
      errorText[0] != '\0' ? errorText : WAGORA_LAZY(kCurlLibrary, curl_easy_strerror)(code);
  if (transfer.cancelled) {
    response.outcome = HttpOutcome::kCancelled;
  } else if (transfer.notStored) {
    response.outcome = HttpOutcome::kNotStored;
    response.failure = transfer.storeFailure;
  } else if (transfer.tooLarge) {
    response.outcome = HttpOutcome::kTooLarge;
    response.failure = "the body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else if (transfer.answered && transfer.impossibleLength) {
    response.outcome = HttpOutcome::kReadFailed;
    response.failure = "the server announced a body length that cannot be";
  } else if (!transfer.answered) {
    response.outcome = HttpOutcome::kCannotOpen;
  } else {
    response.outcome = HttpOutcome::kReadFailed;
    if (code == CURLE_PARTIAL_FILE && transfer.lengthAnnounced) {
      response.failure = ShortBodyFailure(transfer);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      // The limits of the transfer were reached: say which, in the terms they are set in.
      response.failure =
          elapsed + std::chrono::milliseconds(500) >= std::chrono::seconds(limits.totalSeconds)
              ? "the transfer took longer than " + std::to_string(limits.totalSeconds) + " seconds"
              : "the transfer was slower than " + std::to_string(limits.lowSpeedBytes) +
                    " bytes a second for " + std::to_string(limits.lowSpeedSeconds) + " seconds";
    }
  }
  return std::move(response);
}

}  // namespace wagora::platform
