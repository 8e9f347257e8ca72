#include "lockserver/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "lock/protocol.h"
#include "lockserver/lock_table.h"
#include "lockserver/request_parser.h"

namespace rurirud::lockserver {
namespace {

// A connection stops being read while this many reply bytes wait to be sent:
// a client that pipelines requests but never reads cannot make the server grow.
constexpr std::size_t kMaxPendingOutput = 64 * 1024;
constexpr std::size_t kReadChunk = 16 * 1024;
// Under a load that never lets the loop find its input exhausted, event lines
// still go out once this many wait, in large writes, instead of piling up to
// the buffer's cap and being dropped although the output is read.
constexpr std::size_t kEventFlushBytes = 32 * 1024;
// How often event lines that the output did not take are tried again.
constexpr int kLogRetryMs = 200;

std::string NumericHost(const sockaddr* address, socklen_t length, int* port) {
  char host[NI_MAXHOST] = "?";
  char service[NI_MAXSERV] = "0";
  getnameinfo(address, length, host, sizeof host, service, sizeof service, NI_NUMERICHOST | NI_NUMERICSERV);
  *port = std::atoi(service);
  return host;
}

// Why a connection ended, from the socket error that ended it.
const char* LostReason(int error) {
  switch (error) {
    case 0:
      return "closed";
    case ECONNRESET:
    case EPIPE:
      return "reset";
    case ETIMEDOUT:
      return "timed out";
    default:
      return "failed";
  }
}

// An author's computer that vanishes without closing its connection (power
// cut, network gone) would keep its locks for ever; keep-alive probes find
// such a peer dead within about two minutes, and its locks are then released.
void KeepAlive(int fd) {
  int on = 1, idle_s = 60, interval_s = 10, probes = 6;
  ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle_s, sizeof idle_s);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval_s, sizeof interval_s);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

struct Connection {
  int fd = -1;
  HolderId id = kNoHolder;
  RequestParser parser;
  std::string output;  // replies not yet sent
  std::size_t output_sent = 0;
  bool reading = true;   // EPOLLIN wanted
  bool closing = false;  // no more requests: close once the replies are out
  std::uint32_t epoll_events = 0;

  std::size_t Pending() const { return output.size() - output_sent; }
};

class LockServer {
 public:
  LockServer(const std::vector<Listener>& listeners, int signal_fd, EventLog& log)
      : listeners_(listeners), signal_fd_(signal_fd), log_(log) {}
  ~LockServer();
  void Run();

 private:
  void Watch(int fd, std::uint32_t events);
  bool IsListener(int fd) const;
  void Accept(int listen_fd);
  void OnReadable(Connection& c);
  void OnWritable(Connection& c);
  void Handle(Connection& c, const Request& request);
  void HandleLock(Connection& c, const std::string& name);
  void HandleRelease(Connection& c, const std::string& name);
  void Reply(Connection& c, int code);
  void Flush(Connection& c);
  void UpdateInterest(Connection& c);
  void Close(Connection& c, const char* why);
  std::string Who(const Connection& c) const { return std::to_string(c.id); }
  // Starts an event line "<verb> <connection> <quoted name>" in line_.
  std::string& NameLine(const char* verb, const Connection& c, const std::string& name);

  const std::vector<Listener>& listeners_;
  int signal_fd_;
  EventLog& log_;
  int epoll_fd_ = -1;
  int spare_fd_ = -1;  // given up to accept-and-close when out of descriptors
  HolderId next_id_ = 1;
  LockTable locks_;
  std::string line_;                                      // the event line being built, reused to spare allocations
  std::vector<std::unique_ptr<Connection>> connections_;  // indexed by fd
};

LockServer::~LockServer() {
  for (auto& c : connections_) {
    if (c) Close(*c, "server stopping");
  }
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
  if (spare_fd_ >= 0) ::close(spare_fd_);
}

void LockServer::Watch(int fd, std::uint32_t events) {
  epoll_event event{};
  event.events = events;
  event.data.fd = fd;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
}

void LockServer::Run() {
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  spare_fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  for (const Listener& l : listeners_) Watch(l.fd, EPOLLIN);
  Watch(signal_fd_, EPOLLIN);
  std::vector<epoll_event> events(256);
  int served = 0;  // events of the last turn
  for (;;) {
    // Event lines go out whenever no further input is waiting, and so always
    // before the server sleeps; under load they leave in larger writes. After
    // a turn of a single event (one client, or a quiet time) input rarely
    // waits already: the lines go out without asking first.
    int n = log_.HasPending() && served > 1 ? ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), 0)
                                            : 0;
    if (n == 0) {
      log_.Flush();
      // Lines the output did not take are tried again now and then.
      n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()),
                       log_.HasPending() || log_.dropped() > 0 ? kLogRetryMs : -1);
    }
    served = n;
    if (n < 0) {
      if (errno == EINTR) continue;
      log_.Line(std::string("epoll_wait failed: ") + std::strerror(errno));
      return;
    }
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      const std::uint32_t what = events[i].events;
      if (fd == signal_fd_) {
        signalfd_siginfo info{};
        if (::read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
          log_.Line(std::string("stop on signal ") + (info.ssi_signo == SIGTERM ? "SIGTERM" : "SIGINT"));
        }
        return;
      }
      if (IsListener(fd)) {
        Accept(fd);
        continue;
      }
      if (fd < 0 || static_cast<std::size_t>(fd) >= connections_.size() || !connections_[fd]) continue;
      Connection& c = *connections_[fd];
      if (what & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) OnReadable(c);
      if (connections_[fd] && (what & EPOLLOUT)) OnWritable(*connections_[fd]);
    }
    if (log_.PendingBytes() >= kEventFlushBytes) log_.Flush();
  }
}

bool LockServer::IsListener(int fd) const {
  for (const Listener& l : listeners_) {
    if (l.fd == fd) return true;
  }
  return false;
}

void LockServer::Accept(int listen_fd) {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t peer_length = sizeof peer;
    int fd = ::accept4(listen_fd, reinterpret_cast<sockaddr*>(&peer), &peer_length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if ((errno == EMFILE || errno == ENFILE) && spare_fd_ >= 0) {
        // Out of descriptors: take the waiting connection and close it at
        // once, rather than have the listener report it again and again.
        // (accept reports EMFILE even when nothing waits, so stop when the
        // freed descriptor finds no connection.)
        ::close(spare_fd_);
        int rejected = ::accept(listen_fd, nullptr, nullptr);
        if (rejected >= 0) ::close(rejected);
        spare_fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (rejected < 0) return;
        log_.Line("refuse connection: out of file descriptors");
        continue;
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        log_.Line(std::string("accept failed: ") + std::strerror(errno));
      }
      return;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    KeepAlive(fd);
    if (static_cast<std::size_t>(fd) >= connections_.size()) connections_.resize(static_cast<std::size_t>(fd) + 1);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->id = next_id_++;
    c->epoll_events = EPOLLIN | EPOLLRDHUP;
    int peer_port = 0;
    std::string peer_host = NumericHost(reinterpret_cast<sockaddr*>(&peer), peer_length, &peer_port);
    log_.Line("connect " + Who(*c) + " from " + peer_host + " port " + std::to_string(peer_port));
    Watch(fd, c->epoll_events);
    connections_[fd] = std::move(c);
  }
}

void LockServer::OnReadable(Connection& c) {
  if (!c.reading) {
    // Only hang-up or error can bring us here: the peer is gone.
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length);
    Close(c, LostReason(error == 0 ? ECONNRESET : error));
    return;
  }
  unsigned char buffer[kReadChunk];
  ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
  if (got < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
    Close(c, LostReason(errno));
    return;
  }
  if (got == 0) {
    // The peer sent its last request; answer what came, then close.
    c.closing = true;
    c.reading = false;
    if (c.parser.InsideRequest()) log_.Line("bad " + Who(c) + " connection closed inside a request");
    Flush(c);
    return;
  }
  std::size_t used = 0;
  const std::size_t size = static_cast<std::size_t>(got);
  while (used < size && !c.closing) {
    std::optional<Request> request;
    used += c.parser.Parse(buffer + used, size - used, &request);
    if (request) Handle(c, *request);
  }
  Flush(c);
}

void LockServer::OnWritable(Connection& c) { Flush(c); }

void LockServer::Reply(Connection& c, int code) {
  lockproto::Header header;
  header.code = code;
  unsigned char bytes[lockproto::kHeaderSize];
  lockproto::EncodeHeader(header, bytes);
  c.output.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string& LockServer::NameLine(const char* verb, const Connection& c, const std::string& name) {
  line_.assign(verb);
  line_ += ' ';
  AppendNumber(&line_, c.id);
  line_ += ' ';
  AppendQuotedName(&line_, name);
  return line_;
}

void LockServer::HandleLock(Connection& c, const std::string& name) {
  HolderId owner = kNoHolder;
  const LockOutcome outcome = locks_.Lock(name, c.id, &owner);
  const bool granted = outcome == LockOutcome::Granted || outcome == LockOutcome::AlreadyHeld;
  std::string& line = NameLine(granted ? "grant" : "refuse", c, name);
  if (outcome == LockOutcome::AlreadyHeld) line += " already held";
  if (outcome == LockOutcome::Refused) {
    line += " held by ";
    AppendNumber(&line, owner);
  }
  if (outcome == LockOutcome::OverLimit) {
    line += " over the limit of ";
    AppendNumber(&line, kMaxLocksPerHolder);
    line += " locks or ";
    AppendNumber(&line, kMaxNameBytesPerHolder);
    line += " name bytes per connection";
  }
  log_.Line(line);
  Reply(c, granted ? lockproto::kReplyGranted : lockproto::kReplyRefused);
}

void LockServer::HandleRelease(Connection& c, const std::string& name) {
  const HolderId previous = locks_.Release(name);
  std::string& line = NameLine("release", c, name);
  if (previous == kNoHolder) {
    line += " was not locked";
  } else if (previous != c.id) {
    line += " held by ";
    AppendNumber(&line, previous);
  }
  log_.Line(line);
  Reply(c, lockproto::kReplyReleased);
}

void LockServer::Handle(Connection& c, const Request& request) {
  switch (request.kind) {
    case RequestKind::Lock:
      HandleLock(c, request.name);
      return;
    case RequestKind::Release:
      HandleRelease(c, request.name);
      return;
    case RequestKind::Unknown:
      log_.Line("bad " + Who(c) + " unknown code " + std::to_string(request.header.code) + " with " +
                std::to_string(request.header.length) + " payload bytes");
      break;
    case RequestKind::Oversized:
      log_.Line("bad " + Who(c) + " name of " + std::to_string(request.header.length) + " bytes, over " +
                std::to_string(kMaxNamePayload));
      break;
    case RequestKind::Malformed:
      log_.Line("bad " + Who(c) + " name payload of " + std::to_string(request.header.length) +
                " bytes is not a name and one zero byte");
      break;
    case RequestKind::BadVersion:
      log_.Line("bad " + Who(c) + " header of version " + std::to_string(request.header.version) + ", closing");
      c.closing = true;
      c.reading = false;
      break;
  }
  Reply(c, lockproto::kReplyBadRequest);
}

void LockServer::Flush(Connection& c) {
  while (c.Pending() > 0) {
    ssize_t sent = ::send(c.fd, c.output.data() + c.output_sent, c.Pending(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      c.output_sent += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      Close(c, LostReason(errno));
      return;
    }
  }
  if (c.Pending() == 0) {
    c.output.clear();
    c.output_sent = 0;
    if (c.output.capacity() > kMaxPendingOutput) c.output.shrink_to_fit();
    if (c.closing) {
      Close(c, "closed");
      return;
    }
  }
  UpdateInterest(c);
}

void LockServer::UpdateInterest(Connection& c) {
  if (!c.closing) c.reading = c.Pending() < kMaxPendingOutput;
  std::uint32_t wanted = (c.reading ? EPOLLIN | EPOLLRDHUP : 0u) | (c.Pending() > 0 ? EPOLLOUT : 0u);
  if (wanted == c.epoll_events) return;
  epoll_event event{};
  event.events = wanted;
  event.data.fd = c.fd;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, c.fd, &event);
  c.epoll_events = wanted;
}

void LockServer::Close(Connection& c, const char* why) {
  std::vector<std::string> dropped = locks_.DropAll(c.id);
  std::string line = "disconnect " + Who(c) + " " + why + ", dropped ";
  if (dropped.empty()) line += "no locks";
  for (std::size_t i = 0; i < dropped.size(); ++i) line += (i ? " " : "") + QuoteName(dropped[i]);
  log_.Line(line);
  const int fd = c.fd;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
  // Read what the peer may still have sent, so that closing does not reset
  // the connection before it has read the last reply.
  unsigned char sink[4096];
  for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  ::close(fd);
  connections_[static_cast<std::size_t>(fd)].reset();  // `c` is gone from here on
}

}  // namespace

namespace {

// Binds and listens on one address; returns the socket or -1 with `*error`.
int ListenOn(const addrinfo& a, std::string* error) {
  int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) {
    *error = std::strerror(errno);
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // A name may give both an IPv6 and an IPv4 address: each gets its own socket.
  if (a.ai_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  if (::bind(fd, a.ai_addr, a.ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    *error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool OpenListeners(const ServerOptions& options, std::vector<Listener>* listeners, std::vector<std::string>* notes,
                   std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  int status = ::getaddrinfo(options.address.c_str(), std::to_string(options.port).c_str(), &hints, &found);
  if (status != 0) {
    *error = "cannot resolve \"" + options.address + "\": " + gai_strerror(status);
    return false;
  }
  std::string last_error = "no address";
  int port = options.port;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    // Once the first socket is bound, the others take its port (which
    // matters when the system chose it).
    if (a->ai_family == AF_INET)
      reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_port = htons(static_cast<uint16_t>(port));
    if (a->ai_family == AF_INET6)
      reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_port = htons(static_cast<uint16_t>(port));
    int dummy_port = 0;
    std::string where = NumericHost(a->ai_addr, a->ai_addrlen, &dummy_port);
    bool duplicate = false;
    for (const Listener& l : *listeners) duplicate = duplicate || l.address == where;
    if (duplicate) continue;
    int fd = ListenOn(*a, &last_error);
    if (fd < 0) {
      if (!listeners->empty()) notes->push_back("cannot also listen on " + where + ": " + last_error);
      continue;
    }
    sockaddr_storage bound{};
    socklen_t bound_length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bound_length);
    Listener listener;
    listener.fd = fd;
    listener.address = NumericHost(reinterpret_cast<sockaddr*>(&bound), bound_length, &listener.port);
    port = listener.port;
    listeners->push_back(listener);
  }
  ::freeaddrinfo(found);
  if (!listeners->empty()) return true;
  *error = "cannot listen on " + options.address + " port " + std::to_string(options.port) + ": " + last_error;
  return false;
}

void RunServer(const std::vector<Listener>& listeners, int signal_fd, EventLog& log) {
  LockServer server(listeners, signal_fd, log);
  server.Run();
}

}  // namespace rurirud::lockserver
