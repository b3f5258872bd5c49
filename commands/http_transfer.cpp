// Fetching web addresses and posting forms for scripts: requests, progress and messages.
#include "commands/http_transfer.h"

#include "encoding/cp932.h"
#include "engine/api.h"
#include "platform/http.h"
#include "platform/os.h"

namespace wagora {

namespace {

// The program's own name without folder and extension: the agent name of every request.
const std::string& AgentName() {
  static const std::string name = [] {
    std::string path = platform::ExecutablePath();
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) path.erase(0, slash + 1);
    if (const size_t dot = path.rfind('.'); dot != std::string::npos && dot > 0) path.erase(dot);
    return path.empty() ? std::string("wagoto") : path;
  }();
  return name;
}

// Thrown from a progress report when the progress procedure stopped the script: the rest of the
// body is not read and nothing is written.
struct TransferStopped {};

// Runs a transfer; a stop of the script during it counts as cancelled.
platform::HttpResponse Transfer(const platform::HttpRequest& request) {
  try {
    return platform::HttpTransfer(request);
  } catch (const TransferStopped&) {
    platform::HttpResponse stopped;
    stopped.outcome = platform::HttpOutcome::kCancelled;
    return stopped;
  }
}

bool IsAddressBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

ustring_view TrimAddress(ustring_view url) {
  while (!url.empty() && IsAddressBlank(url.front())) url.remove_prefix(1);
  while (!url.empty() && IsAddressBlank(url.back())) url.remove_suffix(1);
  return url;
}

platform::HttpRequest BaseRequest(ustring_view url, size_t maxBytes) {
  platform::HttpRequest request;
  request.url = AddressBytes(url);
  request.agent = AgentName();
  request.maxBodyBytes = maxBytes;
  // Window events are served while the transfer waits and the progress procedure hears of each
  // piece; a stop of the script, asked for by either, ends the transfer.
  request.onPiece = [](uint64_t done, uint64_t length) {
    ReportProgress(static_cast<double>(done), static_cast<double>(length));
    if (StopRequested()) throw TransferStopped{};
  };
  request.onWait = [] {
    PendingEventPass(PassKind::kBusy);
    return !StopRequested();
  };
  return request;
}

}  // namespace

BusyPointer::BusyPointer() {
  Ui().SetBusyCursor(true);
}
BusyPointer::~BusyPointer() {
  Ui().SetBusyCursor(false);
}

bool IsWebAddress(ustring_view url) {
  const ustring head = FoldCase(TrimAddress(url).substr(0, 6));
  return head.starts_with(u"http:") || head.starts_with(u"https:");
}

std::string AddressBytes(ustring_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string utf8 = ToUtf8(TrimAddress(url));
  std::string bytes;
  bytes.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F) {
      bytes += '%';
      bytes += kHex[byte >> 4];
      bytes += kHex[byte & 0x0F];
    } else {
      bytes += c;
    }
  }
  return bytes;
}

namespace {

// Shows the message of a fetch that failed; a stopped script and a refused store say nothing here.
void ReportFetchFailure(ustring_view url, const platform::HttpResponse& response) {
  switch (response.outcome) {
    case platform::HttpOutcome::kDone:
      break;
    case platform::HttpOutcome::kCannotOpen:
      ShowCatalogueError(ErrorId::FileNotFoundQuoteHint, kIconError, url);
      break;
    case platform::HttpOutcome::kHttpError:
      // An error page is not the file that was asked for: nothing is handed on as if it were.
      ShowCatalogueError(ErrorId::DownloadFailed, kIconError, url);
      break;
    case platform::HttpOutcome::kReadFailed:
    case platform::HttpOutcome::kTooLarge:
      ShowCatalogueError(ErrorId::UnknownCause, kIconError, FromUtf8(response.failure));
      break;
    case platform::HttpOutcome::kCancelled:  // the script is stopping; nothing more to say
    case platform::HttpOutcome::kNotStored:  // the caller knows why it refused the body
      break;
  }
}

}  // namespace

std::string HttpFetch(ustring_view url, size_t maxBytes) {
  platform::HttpResponse response = Transfer(BaseRequest(url, maxBytes));
  if (response.outcome == platform::HttpOutcome::kDone) return std::move(response.body);
  ReportFetchFailure(url, response);
  return {};
}

bool HttpFetchInto(ustring_view url,
                   const std::function<bool(std::string_view bytes, std::string& failure)>& store,
                   size_t maxBytes) {
  platform::HttpRequest request = BaseRequest(url, maxBytes);
  request.onBody = store;
  const platform::HttpResponse response = Transfer(request);
  ReportFetchFailure(url, response);
  return response.outcome == platform::HttpOutcome::kDone;
}

std::string HttpPost(ustring_view url, ustring_view form, size_t maxBytes) {
  // Only the scheme in front is dropped: an "http://" inside the query is data.
  ustring_view rest = TrimAddress(url);
  bool secure = false;
  if (FoldCase(rest.substr(0, 7)) == u"http://") {
    rest.remove_prefix(7);
  } else if (FoldCase(rest.substr(0, 8)) == u"https://") {
    rest.remove_prefix(8);
    secure = true;
  }
  const size_t slash = rest.find(u'/');
  if (slash == ustring_view::npos) {
    ShowCatalogueError(ErrorId::InvalidAddress, kIconError);
    return {};
  }
  // A port written after the host is used as written.
  ustring address = secure ? u"https://" : u"http://";
  address += rest;
  platform::HttpRequest request = BaseRequest(address, maxBytes);
  request.post = true;
  // The cells are joined as they are, without the escapes of an array text.
  const std::vector<ustring> cells = SplitCells(form);
  ustring body;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) body += u'&';
    body += cells[i];
  }
  request.body = EncodeCp932(body);
  request.http10 = true;
  request.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept:"};
  platform::HttpResponse response = Transfer(request);
  if (response.outcome != platform::HttpOutcome::kDone) return {};
  return std::move(response.body);
}

}  // namespace wagora
