/*
 * Plays the server's side of one TCP connection from a script. The constructor binds and listens
 * before it starts the thread, so a client can connect as soon as the object exists. The thread
 * accepts once; for an ordinary script entry it reads one whole request, stores it and sends the
 * scripted bytes. The atomics stop_ and cue_ are polled by the thread, and mutex_ guards the
 * stored requests, which a test may read while the thread runs.
 */
#include "tests/lock/fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lock/protocol.h"

namespace rurirud::testing {
namespace {

// Waits in small steps so that the server notices `stop` quickly.
bool Readable(int fd, const std::atomic<bool>& stop) {
  for (int i = 0; i < 1000 && !stop; ++i) {  // at most 10 s
    pollfd p{fd, POLLIN, 0};
    // poll also returns above 0 for a hang-up or an error; the accept or recv that follows finds
    // out which it was.
    if (poll(&p, 1, 10) > 0) return true;
  }
  return false;
}

// `size` is the total wanted in `into`, not the number of bytes to add: Serve() reads the header,
// then calls again with header plus payload.
bool ReadExactly(int fd, std::string* into, std::size_t size, const std::atomic<bool>& stop) {
  while (into->size() < size) {
    if (!Readable(fd, stop)) return false;
    char buffer[4096];
    // The cap leaves the bytes of a following request in the socket.
    ssize_t n = recv(fd, buffer, std::min(sizeof buffer, size - into->size()), 0);
    if (n <= 0) return false;
    into->append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FakeLockServer::FakeLockServer(std::vector<FakeReply> script, const std::string& host) : script_(std::move(script)) {
  // The zeroed address has port 0, so the kernel picks a free port, which getsockname reads back
  // below.
  sockaddr_storage address{};
  socklen_t length;
  if (host.find(':') != std::string::npos) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&address);
    a->sin6_family = AF_INET6;
    inet_pton(AF_INET6, host.c_str(), &a->sin6_addr);
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&address);
    a->sin_family = AF_INET;
    inet_pton(AF_INET, host.c_str(), &a->sin_addr);
    length = sizeof *a;
  }
  listen_fd_ = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listen_fd_, 4) != 0) {
    close(listen_fd_);
    listen_fd_ = -1;
    return;
  }
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  thread_ = std::thread([this] { Serve(); });
}

FakeLockServer::~FakeLockServer() {
  stop_ = true;
  // Join before closing, since the thread may still be polling listen_fd_.
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) close(listen_fd_);
}

std::vector<std::string> FakeLockServer::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void FakeLockServer::Serve() {
  if (!Readable(listen_fd_, stop_)) return;
  int fd = accept(listen_fd_, nullptr, nullptr);
  if (fd < 0) return;
  bool closed = script_.empty();
  for (const FakeReply& reply : script_) {
    closed = true;
    if (reply.reset_on_cue) {
      for (int i = 0; i < 1000 && !cue_ && !stop_; ++i) usleep(10000);
      // With a linger time of 0, close() sends a reset instead of an orderly end.
      linger hard{1, 0};
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      break;
    }
    std::string request;
    if (!ReadExactly(fd, &request, lockproto::kHeaderSize, stop_)) break;
    auto header = lockproto::DecodeHeader(reinterpret_cast<const unsigned char*>(request.data()));
    if (!ReadExactly(fd, &request, lockproto::kHeaderSize + header.length, stop_)) break;
    {
      // Stored before the reply goes out, so a client that has its reply finds its request in
      // Requests().
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    if (reply.byte_by_byte) {
      for (char c : reply.bytes) {
        send(fd, &c, 1, MSG_NOSIGNAL);
        usleep(2000);
      }
    } else if (!reply.bytes.empty()) {
      send(fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL);
    }
    if (reply.close_after) break;
    closed = false;
  }
  // Keep the connection until the test ends, unless the script closed it.
  while (!closed && !stop_) {
    std::string more;
    if (!ReadExactly(fd, &more, lockproto::kHeaderSize, stop_)) break;
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(more);  // requests past the script get no reply
  }
  close(fd);
}

}  // namespace rurirud::testing
