// The real lock server's event loop (RunServer, in a thread of this process
// on a loopback port) with up to three connections whose byte streams come
// from the input in pieces of arbitrary sizes. After each piece the target
// reads exactly the replies that the requests completed so far must give,
// and checks them against a model of the protocol and of the lock table; so
// contention between the connections is decided in a known order. At the
// end every connection releases what it holds and closes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lock/protocol.h"
#include "lockserver/event_log.h"
#include "lockserver/options.h"
#include "lockserver/request_parser.h"
#include "lockserver/server.h"

using namespace rurirud;
using namespace rurirud::lockserver;

namespace {

int StartServer() {
  static int port = [] {
    ServerOptions options;
    options.port = 0;
    options.address = "127.0.0.1";
    // Never destroyed: the server thread uses them until the process is gone.
    static auto* listeners = new std::vector<Listener>;
    std::vector<std::string> notes;
    std::string error;
    if (!OpenListeners(options, listeners, &notes, &error)) {
      std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
      std::abort();
    }
    // A stop descriptor that never becomes readable: the server runs until the process ends.
    static int never[2];
    if (pipe(never) != 0) std::abort();
    static auto* log = new EventLog(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    std::thread([] { RunServer(*listeners, never[0], *log); }).detach();
    return listeners->front().port;
  }();
  return port;
}

struct Connection;
const Connection* g_checking = nullptr;  // whose replies are being read, for the report
void PrintChecked();

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  PrintChecked();
  std::abort();
}

int Connect(int port, bool abortive_close) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("cannot connect");
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (abortive_close) {
    // Closing sends a reset: no TIME_WAIT, so that millions of connections
    // do not run the loopback out of ports; the server sees a reset peer.
    linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  return fd;
}

void Send(int fd, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) Fail("send failed");
    at += static_cast<size_t>(n);
  }
}

// Exactly `size` bytes, or what came before the server closed.
std::string Receive(int fd, size_t size) {
  std::string bytes;
  while (bytes.size() < size) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) {
      Fail("no reply within 20 s: " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes came");
    }
    char buffer[256];
    const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, size - bytes.size()), 0);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

struct Connection {
  int fd = -1;
  std::string stream;   // everything sent so far
  size_t parsed = 0;    // requests before this offset are answered
  bool closed = false;  // a header of another version ended it
};

void PrintChecked() {
  if (g_checking == nullptr) return;
  std::fprintf(stderr, "the connection sent %zu bytes%s:", g_checking->stream.size(),
               g_checking->closed ? " and was to be closed" : "");
  for (unsigned char b : g_checking->stream) std::fprintf(stderr, " %02x", b);
  std::fprintf(stderr, "\n");
}

// The replies the newly completed requests of `c` must give, applied to the model.
std::string ExpectedReplies(Connection& c, int self, std::map<std::string, int>& holders) {
  std::string replies;
  while (!c.closed && c.stream.size() - c.parsed >= 4) {
    const unsigned char* h = reinterpret_cast<const unsigned char*>(c.stream.data() + c.parsed);
    const int version = h[0] >> 4;
    const int code = ((h[0] & 0x0F) << 4) | (h[1] >> 4);
    const size_t length = (static_cast<size_t>(h[1] & 0x0F) << 16) | (h[2] << 8) | h[3];
    int reply = lockproto::kReplyBadRequest;
    if (version != lockproto::kVersion) {
      c.closed = true;  // the server answers, closes and drops the connection's locks
      for (auto it = holders.begin(); it != holders.end();) {
        it = it->second == self ? holders.erase(it) : std::next(it);
      }
    } else {
      if (c.stream.size() - c.parsed - 4 < length) break;  // payload still to come
      const std::string payload = c.stream.substr(c.parsed + 4, length);
      const bool named = code == 2 || code == 3;
      const bool valid = payload.size() >= 2 && payload.find('\0') == payload.size() - 1;
      if (named && length <= kMaxNamePayload && valid) {
        const std::string name = payload.substr(0, payload.size() - 1);
        if (code == lockproto::kRequestLock) {
          auto it = holders.find(name);
          if (it == holders.end() || it->second == self) {
            holders[name] = self;
            reply = lockproto::kReplyGranted;
          } else {
            reply = lockproto::kReplyRefused;
          }
        } else {
          holders.erase(name);
          reply = lockproto::kReplyReleased;
        }
      }
      c.parsed += 4 + length;
    }
    replies += lockproto::EncodeReply(reply);
    if (c.closed) break;
  }
  return replies;
}

void CheckReplies(Connection& c, const std::string& expected, const char* when) {
  if (expected.empty() && !c.closed) return;
  g_checking = &c;
  const std::string got = Receive(c.fd, expected.size());
  if (got != expected) {
    Fail(std::string("other replies ") + when + ": expected " + std::to_string(expected.size() / 4) + " replies, got " +
         std::to_string(got.size()) + " bytes");
  }
  if (c.closed && Receive(c.fd, 1) != "") Fail("the connection stayed open after a header of another version");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  g_checking = nullptr;
  const int port = StartServer();
  const int count = 1 + data[0] % 3;
  std::vector<Connection> connections(static_cast<size_t>(count));
  const bool abortive_close = (data[0] & 0xE0) != 0xE0;  // a graceful close for one input in eight
  for (Connection& c : connections) c.fd = Connect(port, abortive_close);
  std::map<std::string, int> holders;

  // Pieces: a control byte (connection, length 1..32), then that many bytes.
  for (size_t at = 1; at < size;) {
    const int which = data[at] % count;
    const size_t length = std::min<size_t>(1 + (data[at] >> 2) % 32, size - at - 1);
    const std::string piece(reinterpret_cast<const char*>(data + at + 1), length);
    at += 1 + length;
    Connection& c = connections[static_cast<size_t>(which)];
    if (c.closed || piece.empty()) continue;
    Send(c.fd, piece);
    c.stream += piece;
    CheckReplies(c, ExpectedReplies(c, which, holders), "after a piece");
  }

  // Each releases what it holds, so the next input finds an empty table.
  for (int i = 0; i < count; ++i) {
    Connection& c = connections[static_cast<size_t>(i)];
    std::set<std::string> mine;
    for (const auto& [name, holder] : holders) {
      if (holder == i) mine.insert(name);
    }
    if (!c.closed && c.parsed == c.stream.size()) {
      for (const std::string& name : mine) {
        const std::string request = lockproto::EncodeNameRequest(lockproto::kRequestRelease, name);
        Send(c.fd, request);
        c.stream += request;
        CheckReplies(c, ExpectedReplies(c, i, holders), "to the final releases");
      }
    } else if (!mine.empty() && !c.closed) {
      // Inside an unfinished request: closing drops the locks; wait until the server has done so.
      shutdown(c.fd, SHUT_WR);
      if (Receive(c.fd, 1) != "") Fail("a reply to an unfinished request");
      for (const std::string& name : mine) holders.erase(name);
    } else {
      for (const std::string& name : mine) holders.erase(name);
    }
    close(c.fd);
  }
  return 0;
}
