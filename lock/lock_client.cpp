#include "lock/lock_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "lock/protocol.h"

namespace rurirud {
namespace {

using Clock = std::chrono::steady_clock;

const char kReadOnlyCaption[] = "Open read-only?";
const char kReadOnlyText[] =
    "Would you like to open this file read-only?\n"
    "This is recommended if you don't want to edit\n"
    "the database, since it allows others to edit\n"
    "and/or view the database.  You'll still be\n"
    "allowed to edit the database in read-only mode\n"
    "but you'll only be able to use \"save-as\" if\n"
    "you want to save your work.";
const char kLockProblemCaption[] = "Database-lock problem";
const char kLockProblemText[] =
    "The chosen database name cannot be locked.\n"
    "Probably it is in use, so this operation\n"
    "cannot be completed.  If you are SURE the\n"
    "database not in use (perhaps because you\n"
    "think Rurirud was previously prematurely\n"
    "aborted), then I can unlock it for you.";
const char kAreYouSureCaption[] = "Are you sure?";
const char kAreYouSureText[] =
    "This is dangerous, since if the database\n"
    "actually is in use, you may end up overwriting\n"
    "another developer's changes.  Furthermore, if\n"
    "another user IS using the database and closes\n"
    "it later, YOUR copy will be unlocked.  It is\n"
    "best to ask all other users first.  Proceed?";
const char kStillLockedCaption[] = "Error!";
const char kStillLockedText[] =
    "I STILL cannot lock the database.  This \n"
    "indicates some deeper problem with the\n"
    "lock-server system.  Sorry!";

MessageStyle Style(Icon icon, Buttons buttons) { return BoxStyle(icon, buttons, BoxPlace::Unplaced); }

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, RemainingMs(deadline));
    if (r > 0) return true;
    if (r == 0) return false;
    if (errno != EINTR) return false;
  }
}

// Receives exactly `size` bytes before the deadline.
bool ReceiveExactly(int fd, unsigned char* into, std::size_t size, Clock::time_point deadline) {
  std::size_t got = 0;
  while (got < size) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    ssize_t r = ::recv(fd, into + got, size - got, 0);
    if (r > 0) {
      got += static_cast<std::size_t>(r);
    } else if (r == 0) {
      return false;  // closed by the server
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      return false;
    }
  }
  return true;
}

// Sends all bytes; MSG_NOSIGNAL so that a server that went away gives an
// error here instead of SIGPIPE ending the program.
bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t w = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) {
      sent += static_cast<std::size_t>(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Connects one address with a time limit; returns the socket or -1.
int ConnectAddress(const addrinfo& address, int timeout_ms) {
  int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return -1;
  int one = 1;
  if (::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
  if (!connected && errno == EINPROGRESS) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    if (WaitFor(fd, POLLOUT, deadline)) {
      int error = 0;
      socklen_t length = sizeof error;
      connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
  }
  if (!connected) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, flags);
  return fd;
}

// The reply stream has lost step with the requests (no reply, a broken one,
// or one that came too late): later replies could no longer be matched to
// their requests, so the connection is given up and later requests fail at once.
void DropConnection(LockClient& client) { DisconnectLockServer(client); }

// Sends a name request and reads its reply; 1 when the reply code is
// `wanted`, 0 for another code, -1 when no valid reply arrives.
int SendNameRequest(LockClient& client, int code, int wanted, const std::string& name) {
  if (client.connection < 0) return -1;
  if (name.size() + 1 > lockproto::kMaxPayloadLength) return -1;  // cannot be framed
  auto deadline = Clock::now() + std::chrono::milliseconds(client.timeout_ms);
  if (!SendAll(client.connection, lockproto::EncodeNameRequest(code, name), deadline)) {
    DropConnection(client);
    return -1;
  }
  std::optional<LockReply> reply = ReceiveLockReply(client);
  if (!reply) return -1;
  return reply->code == wanted ? 1 : 0;
}

// Remembers a non-empty dataset path and returns the lock name of the
// current path ("" when there is no path, and so nothing to lock).
std::string CurrentLockName(LockClient& client, const ProjectDataset& dataset) {
  if (dataset.path.empty()) return "";
  client.last_lock_path = dataset.path;
  return LockNameOf(dataset.path);
}

}  // namespace

std::string LockNameOf(const std::string& path) {
  std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

int ConnectLockServer(LockClient& client, const std::string& host, int port) {
  client.host = host;
  client.port = port;
  if (client.connection >= 0) return client.connection;
  client.sockets_initialised = true;  // nothing to initialise on this platform
  if (port <= 0 || port > 65535) return -1;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  for (addrinfo* a = found; a != nullptr && client.connection < 0; a = a->ai_next) {
    client.connection = ConnectAddress(*a, client.timeout_ms);
  }
  ::freeaddrinfo(found);
  return client.connection;
}

void DisconnectLockServer(LockClient& client) {
  if (client.connection >= 0) ::close(client.connection);
  client.connection = -1;
}

int SendLockRequest(LockClient& client, const std::string& name) {
  return SendNameRequest(client, lockproto::kRequestLock, lockproto::kReplyGranted, name);
}

int SendUnlockRequest(LockClient& client, const std::string& name) {
  return SendNameRequest(client, lockproto::kRequestRelease, lockproto::kReplyReleased, name);
}

std::optional<LockReply> ReceiveLockReply(LockClient& client) {
  if (client.connection < 0) return std::nullopt;
  auto deadline = Clock::now() + std::chrono::milliseconds(client.timeout_ms);
  unsigned char bytes[lockproto::kHeaderSize];
  if (!ReceiveExactly(client.connection, bytes, sizeof bytes, deadline)) {
    DropConnection(client);
    return std::nullopt;
  }
  lockproto::Header header = lockproto::DecodeHeader(bytes);
  if (header.version != lockproto::kVersion) {
    DropConnection(client);
    return std::nullopt;
  }
  LockReply reply;
  reply.code = header.code;
  reply.payload.resize(header.length);
  if (header.length != 0 && !ReceiveExactly(client.connection, reply.payload.data(), header.length, deadline)) {
    DropConnection(client);
    return std::nullopt;
  }
  return reply;
}

int AcquireDatasetLock(LockClient& client, ProjectDataset& dataset, bool offer_read_only, Dialogs& dialogs) {
  if (client.port == 0 || dataset.read_only) return 1;
  if (dataset.path.empty()) return 1;  // no dataset path, nothing to lock
  if (offer_read_only &&
      dialogs.Message(kReadOnlyText, kReadOnlyCaption, Style(Icon::Question, Buttons::YesNo)) == Answer::Yes) {
    dataset.read_only = true;
    return 1;
  }
  const std::string name = CurrentLockName(client, dataset);
  if (SendLockRequest(client, name) == 1) return 1;
  if (dialogs.Message(kLockProblemText, kLockProblemCaption, Style(Icon::Error, Buttons::YesNo)) != Answer::Yes) {
    return 0;
  }
  if (dialogs.Message(kAreYouSureText, kAreYouSureCaption, Style(Icon::Question, Buttons::YesNo)) != Answer::Yes) {
    return 0;
  }
  SendUnlockRequest(client, name);
  if (SendLockRequest(client, name) == 1) return 1;
  dialogs.Message(kStillLockedText, kStillLockedCaption, Style(Icon::Error, Buttons::Cancel));
  return 0;
}

void ReleaseDatasetLock(LockClient& client, ProjectDataset& dataset, Dialogs& /*dialogs*/) {
  if (client.port == 0) return;
  if (dataset.read_only) {
    dataset.read_only = false;
    return;
  }
  // Without a path there is no lock of ours to release: releasing the last
  // path's name again could drop a lock that another author took meanwhile.
  const std::string name = CurrentLockName(client, dataset);
  if (!name.empty()) SendUnlockRequest(client, name);
}

}  // namespace rurirud
