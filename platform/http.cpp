// HTTP transfers through libcurl: synchronous requests on a handle that is kept between them.
#include "platform/http.h"

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string_view>

namespace wagora::platform {

namespace {

// Waiting callbacks run at most this often: often enough for a responsive window, rarely enough
// that a fast transfer is not slowed by event passes.
constexpr auto kWaitInterval = std::chrono::milliseconds(40);
constexpr long kMaxRedirects = 10;

void InitialiseOnce() {
  static const bool initialised = [] {
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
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
      curl_easy_reset(handle_);
    } else {
      InitialiseOnce();
      handle_ = curl_easy_init();
    }
  }
  ~HandleLease() {
    if (handle_ == nullptr) return;
    if (idle_ == nullptr) {
      idle_ = handle_;
    } else {
      curl_easy_cleanup(handle_);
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
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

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
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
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
    curl_easy_getinfo(transfer.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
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
  for (const std::string& line : request.headers) {
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  }
  // Never answered from a cache on the way, as a reload would.
  headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
  headers.reset(curl_slist_append(headers.release(), "Cache-Control: no-cache"));
  // The body goes out with the request instead of after a "100 Continue" round trip.
  headers.reset(curl_slist_append(headers.release(), "Expect:"));

  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  // Only web addresses: a script's address must never read local files or other services.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, request.agent.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, request.stallTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  if (request.http10) curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  if (request.post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(handle);
  // The handle keeps no pointer into this frame once the request is over.
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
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
  response.failure = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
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
