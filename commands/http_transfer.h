// The HTTP operations that commands and functions share: fetching an address and posting a form.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora {

// Shows the busy mouse pointer while it lives (transfers keep the script waiting).
class BusyPointer {
 public:
  BusyPointer();
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

// The largest body a transfer keeps in memory; a larger one fails with a message.
inline constexpr size_t kMaxDownloadBytes = size_t{1} << 30;

// The body at `url`, fetched afresh (never from a cache). An address that cannot be opened shows
// message 204, an error answer of the server message 703 and a failure while reading message 999;
// each then gives no bytes. Progress of a body of known length goes to the progress procedure.
std::string HttpFetch(ustring_view url, size_t maxBytes = kMaxDownloadBytes);

// Fetches `url` as HttpFetch does (with its messages), handing the body to `store` piece by piece
// instead of keeping it, so that memory stays flat whatever its size. `store` answers false, with
// the reason in its second argument, to end the transfer; that failure is left to the caller to
// report. Answers whether the whole body arrived and was stored.
bool HttpFetchInto(ustring_view url,
                   const std::function<bool(std::string_view bytes, std::string& failure)>& store,
                   size_t maxBytes = kMaxDownloadBytes);

// The answer to posting `form` (its cells joined by "&", sent as code page 932) to `url`. Only an
// address without a path is reported (error number 90); every other failure gives no bytes.
std::string HttpPost(ustring_view url, ustring_view form, size_t maxBytes = kMaxDownloadBytes);

// Whether a download address is a web address that the runtime fetches itself (http: or https:,
// in any letter case); other addresses belong to the FTP plug-in.
bool IsWebAddress(ustring_view url);

// The address as bytes for the network library: surrounding blanks and line breaks dropped,
// blanks, control characters and non-ASCII characters percent-encoded (UTF-8).
std::string AddressBytes(ustring_view url);

}  // namespace wagora
