// HTTP transfers against a tiny server of the test's own on 127.0.0.1: progress pieces, stalls,
// cancellation, size limits, refused schemes and the shaping of addresses.
#include "platform/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "commands/http_transfer.h"
#include "tests/unit/test_support.h"

namespace wagora {
namespace {

using platform::HttpOutcome;
using platform::HttpRequest;
using platform::HttpTransfer;

// Accepts connections on a free port of 127.0.0.1 and answers each with `answer` (given the
// connected socket after the request head has been read).
class TinyServer {
 public:
  // The address is zeroed, so the port is 0 and the system picks a free one, read back through
  // getsockname. The thread starts last because Serve reads listener_.
  explicit TinyServer(std::function<void(int)> answer) : answer_(std::move(answer)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener_, 8);
    socklen_t size = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    shutdown(listener_, SHUT_RDWR);  // ends the blocking accept
    // Joining before close keeps the listening descriptor open for as long as the thread may still
    // use it.
    thread_.join();
    close(listener_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // send may write only part of the bytes, so it loops until done. MSG_NOSIGNAL stops a client
  // that already hung up from raising SIGPIPE in the test process, and any failed send just stops.
  static void Send(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }
  // Waits until the client hangs up.
  static void WaitForHangUp(int fd) {
    char buffer[256];
    while (recv(fd, buffer, sizeof(buffer), 0) > 0) {
    }
  }

 private:
  // Serves one connection at a time and reads only up to the blank line ending the request head.
  // After the answer the socket is closed, which is the only end a body without Content-Length
  // has. accept fails once the destructor shuts the listener down, and that ends the loop.
  void Serve() {
    while (true) {
      const int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      std::string head;
      char buffer[1024];
      while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
      }
      answer_(fd);
      close(fd);
    }
  }

  std::function<void(int)> answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

std::string Answer(const std::string& body, bool withLength) {
  std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
  if (withLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

TEST(HttpTransfer, KnownLengthIsReportedBeforeEachPieceAndAtTheEnd) {
  const std::string body(10000, 'x');
  TinyServer server([&](int fd) { TinyServer::Send(fd, Answer(body, true)); });
  HttpRequest request;
  request.url = server.Url("/file");
  std::vector<std::pair<uint64_t, uint64_t>> pieces;
  request.onPiece = [&](uint64_t done, uint64_t length) { pieces.emplace_back(done, length); };
  const auto response = HttpTransfer(request);
  EXPECT_EQ(response.outcome, HttpOutcome::kDone);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, body);
  // The expected list assumes pieces of 4096 bytes: 0 before the first piece, then 4096, 8192 and
  // finally 10000, each reported with the total of 10000.
  const std::vector<std::pair<uint64_t, uint64_t>> expected = {
      {0, 10000}, {4096, 10000}, {8192, 10000}, {10000, 10000}};
  EXPECT_EQ(pieces, expected);
}

TEST(HttpTransfer, UnknownLengthReadsTheWholeBodyWithoutProgress) {
  TinyServer server([](int fd) {
    TinyServer::Send(fd, Answer("first ", false));
    // The pause splits the body over two sends. It must still arrive joined, and onPiece is never
    // called, because the length is unknown.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    TinyServer::Send(fd, "second");
  });
  HttpRequest request;
  request.url = server.Url("/stream");
  int pieces = 0;
  request.onPiece = [&](uint64_t, uint64_t) { ++pieces; };
  const auto response = HttpTransfer(request);
  EXPECT_EQ(response.outcome, HttpOutcome::kDone);
  EXPECT_EQ(response.body, "first second");
  EXPECT_EQ(pieces, 0);
}

TEST(HttpTransfer, FailuresAreToldApart) {
  struct Case {
    const char* name;
    std::function<void(int)> answer;
    HttpOutcome outcome;
  };
  // "cut short" promises 500 bytes, sends 3 and closes, giving kReadFailed. A 404 gives
  // kHttpError. Bytes that are not HTTP, an immediate close, and a redirect to a file: address all
  // give kCannotOpen. Every case must also fill in a failure text.
  const Case cases[] = {
      {"cut short",
       [](int fd) { TinyServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nabc"); },
       HttpOutcome::kReadFailed},
      {"error status",
       [](int fd) {
         TinyServer::Send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone");
       },
       HttpOutcome::kHttpError},
      {"not HTTP", [](int fd) { TinyServer::Send(fd, "\x01\x02 garbage\r\n\r\n"); },
       HttpOutcome::kCannotOpen},
      {"closed at once", [](int) {}, HttpOutcome::kCannotOpen},
      {"redirect to a file",
       [](int fd) {
         TinyServer::Send(
             fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
       },
       HttpOutcome::kCannotOpen},
  };
  for (const Case& c : cases) {
    TinyServer server(c.answer);
    HttpRequest request;
    request.url = server.Url("/x");
    const auto response = HttpTransfer(request);
    EXPECT_EQ(response.outcome, c.outcome) << c.name;
    EXPECT_FALSE(response.failure.empty()) << c.name;
  }
}

TEST(HttpTransfer, OnlyWebAddressesAreFetched) {
  // Only http and https are fetched. Every other scheme gives kCannotOpen with an empty body.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1:1/x", "dict://127.0.0.1:1/x"}) {
    HttpRequest request;
    request.url = url;
    const auto response = HttpTransfer(request);
    EXPECT_EQ(response.outcome, HttpOutcome::kCannotOpen) << url;
    EXPECT_TRUE(response.body.empty()) << url;
  }
}

TEST(HttpTransfer, ASilentServerIsGivenUp) {
  TinyServer server([](int fd) { TinyServer::WaitForHangUp(fd); });
  HttpRequest request;
  request.url = server.Url("/silent");
  // The server never answers. With one second as the stall limit, the transfer must give up well
  // within 5 seconds, while onWait returning true keeps being called.
  request.limits.lowSpeedSeconds = 1;
  int waits = 0;
  request.onWait = [&] {
    ++waits;
    return true;
  };
  const auto start = std::chrono::steady_clock::now();
  const auto response = HttpTransfer(request);
  EXPECT_EQ(response.outcome, HttpOutcome::kCannotOpen);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_GT(waits, 1);  // the window was served while the script waited
}

TEST(HttpTransfer, WaitingCanBeCancelled) {
  TinyServer server([](int fd) { TinyServer::WaitForHangUp(fd); });
  HttpRequest request;
  request.url = server.Url("/silent");
  // Returning false from onWait ends the transfer as kCancelled.
  request.onWait = [] { return false; };
  EXPECT_EQ(HttpTransfer(request).outcome, HttpOutcome::kCancelled);
}

TEST(HttpTransfer, ABodyOverTheLimitFails) {
  TinyServer server([](int fd) { TinyServer::Send(fd, Answer(std::string(5000, 'y'), false)); });
  HttpRequest request;
  request.url = server.Url("/big");
  // The body has no length, so the limit is only noticed while reading. The test expects kTooLarge
  // and at most 1000 bytes kept.
  request.maxBodyBytes = 1000;
  const auto response = HttpTransfer(request);
  EXPECT_EQ(response.outcome, HttpOutcome::kTooLarge);
  EXPECT_LE(response.body.size(), 1000u);
}

TEST(HttpTransfer, AnExceptionOfAProgressCallbackReachesTheCaller) {
  TinyServer server([](int fd) { TinyServer::Send(fd, Answer(std::string(9000, 'z'), true)); });
  HttpRequest request;
  request.url = server.Url("/file");
  // The first report (done is 0) passes, so the throw comes from a later piece. It must reach the
  // caller, and a second transfer through the same server must then read all 9000 bytes.
  request.onPiece = [](uint64_t done, uint64_t) {
    if (done > 0) throw std::runtime_error("stop");
  };
  EXPECT_THROW(HttpTransfer(request), std::runtime_error);
  // The handle is usable again afterwards.
  request.onPiece = nullptr;
  EXPECT_EQ(HttpTransfer(request).body.size(), 9000u);
}

TEST(HttpAddresses, AreShapedForTheNetwork) {
  // Blanks and CRLF around the address are trimmed, while a space, tab or CR inside it is
  // percent-encoded. Non-ASCII becomes its UTF-8 bytes, and an existing "%41" is kept as it is.
  const std::pair<const char16_t*, const char*> cases[] = {
      {u" http://h/a b\r\n", "http://h/a%20b"},
      {u"http://h/あ?q=%41", "http://h/%E3%81%82?q=%41"},
      {u"http://h/x\ty\rz", "http://h/x%09y%0Dz"},
      {u"", ""},
  };
  for (const auto& [url, bytes] : cases) EXPECT_EQ(AddressBytes(url), bytes) << bytes;
}

TEST(HttpAddresses, WebAddressesAreHttpAndHttps) {
  EXPECT_TRUE(IsWebAddress(u"http://x/"));
  EXPECT_TRUE(IsWebAddress(u"HTTPS://x/"));
  // Leading blanks and letter case are ignored, and no slashes are needed after the colon. "httpx"
  // is refused, so the scheme has to end right at the colon.
  EXPECT_TRUE(IsWebAddress(u"  Http:x"));
  EXPECT_FALSE(IsWebAddress(u"ftp://x/"));
  EXPECT_FALSE(IsWebAddress(u"httpx://x/"));
  EXPECT_FALSE(IsWebAddress(u""));
}

}  // namespace
}  // namespace wagora
