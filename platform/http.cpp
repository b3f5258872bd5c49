// HTTP transfers through libcurl: synchronous requests on a handle that is kept between them.
// libcurl is loaded by the first transfer.
#include "platform/http.h"

// curl.h otherwise turns curl_easy_setopt and curl_easy_getinfo into checking macros that call the
// linked functions, which this program does not link.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <chrono>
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
  bool tooLarge = false;
  bool cancelled = false;
  std::exception_ptr error;
  std::chrono::steady_clock::time_point lastWait{};
};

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
  } else if (line == "\r\n" || line == "\n") {
    // Interim answers and redirects about to be followed are not the response yet.
    const long status = ResponseStatus(transfer.handle);
    const bool redirect = status >= 300 && status < 400 && transfer.request.followRedirects;
    transfer.answered = status >= 200 && !redirect;
  }
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  transfer.answered = true;
  std::string& body = transfer.response.body;
  if (!transfer.lengthKnown) {
    transfer.lengthKnown = true;
    curl_off_t length = -1;
    GetInfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer.length = length > 0 ? static_cast<uint64_t>(length) : 0;
    body.reserve(std::min<uint64_t>(transfer.length, transfer.request.maxBodyBytes));
  }
  if (transfer.length > transfer.request.maxBodyBytes ||
      body.size() + n > transfer.request.maxBodyBytes) {
    transfer.tooLarge = true;
    return 0;  // a short count ends the transfer
  }
  if (transfer.length > 0 && transfer.request.onPiece && ResponseStatus(transfer.handle) < 400) {
    const uint64_t end = body.size() + n;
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
  body.append(data, n);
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
  SetOption(handle, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
  SetOption(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  SetOption(handle, CURLOPT_LOW_SPEED_TIME, request.stallTimeoutSeconds);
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

  const CURLcode code = WAGORA_LAZY(kCurlLibrary, curl_easy_perform)(handle);
  // The handle keeps no pointer into this frame once the request is over.
  SetOption(handle, CURLOPT_ERRORBUFFER, nullptr);
  SetOption(handle, CURLOPT_HTTPHEADER, nullptr);
  if (transfer.error) std::rethrow_exception(transfer.error);

  HttpResponse& response = transfer.response;
  response.status = ResponseStatus(handle);
  if (code == CURLE_OK) {
    if (response.status >= 400) {
      response.outcome = HttpOutcome::kHttpError;
      response.failure = "the server answered with status " + std::to_string(response.status);
      return std::move(response);
    }
    response.outcome = HttpOutcome::kDone;
    // The read that finds the end of the body is reported like the pieces before it.
    if (transfer.length > 0 && request.onPiece) {
      request.onPiece(response.body.size(), transfer.length);
    }
    return std::move(response);
  }
  response.failure =
      errorText[0] != '\0' ? errorText : WAGORA_LAZY(kCurlLibrary, curl_easy_strerror)(code);
  if (transfer.cancelled) {
    response.outcome = HttpOutcome::kCancelled;
  } else if (transfer.tooLarge) {
    response.outcome = HttpOutcome::kTooLarge;
    response.failure = "the body is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else if (!transfer.answered) {
    response.outcome = HttpOutcome::kCannotOpen;
  } else {
    response.outcome = HttpOutcome::kReadFailed;
  }
  return std::move(response);
}

}  // namespace wagora::platform
