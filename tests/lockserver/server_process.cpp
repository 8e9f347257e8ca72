/*
 * Runs the lock server as a child process and talks to it over plain sockets. The child's standard
 * output goes into a pipe that a reader thread splits into lines; tests wait for those lines under
 * the same mutex, and the constructor itself does so to learn the port. Stopping the child closes
 * its end of the pipe, which ends the reader, so the thread is joined after the process is reaped.
 * The client side sends raw bytes and bounds its waits for replies with a deadline, so a silent
 * server fails a test instead of hanging it.
 */
#include "tests/lockserver/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "lock/protocol.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Never negative, because poll takes a negative timeout as waiting forever.
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> args, int max_files, int output_pipe_bytes) {
  int out_pipe[2];
  // Both pipe ends close on exec; the copy that dup2 puts on descriptor 1 does not inherit that
  // flag and stays open in the server. On failure pid_ stays -1, so running() is false.
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return;
  if (output_pipe_bytes > 0) fcntl(out_pipe[1], F_SETPIPE_SZ, output_pipe_bytes);
  std::string program = BinPath("Rurirud-lockserver");
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    // Set in the child, so the limit survives exec but leaves the test process alone.
    if (max_files > 0) {
      rlimit limit{static_cast<rlim_t>(max_files), static_cast<rlim_t>(max_files)};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // While the parent held this end, the reader would see no end of file and joining it would hang.
  close(out_pipe[1]);
  if (pid < 0) {
    close(out_pipe[0]);
    return;
  }
  pid_ = pid;
  out_fd_ = out_pipe[0];
  // Started after out_fd_ is set, since the thread uses it without the lock, and before the wait
  // below, which needs its lines.
  reader_ = std::thread([this] { ReadOutput(); });
  // "start on 127.0.0.1 port 41234"
  std::optional<std::string> start = WaitForLine("start on ", 10000);
  if (start) {
    auto at = start->rfind(" port ");
    // " port " has 6 characters, so atoi starts at the first digit. Without a start line port_
    // stays 0.
    if (at != std::string::npos) port_ = std::atoi(start->c_str() + at + 6);
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) Stop(SIGTERM);
  if (reader_.joinable()) reader_.join();
  // Closed after the join, so that the thread cannot read from a descriptor number already in use
  // for something else.
  if (out_fd_ >= 0) close(out_fd_);
}

void ServerProcess::PauseReading() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A read already under way still delivers its data, up to one buffer; the pause holds from the
  // next read on.
  paused_ = true;
}

void ServerProcess::ResumeReading() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
  changed_.notify_all();
}

void ServerProcess::ReadOutput() {
  char buffer[65536];
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !paused_; });
    }
    // Read without the lock, so that a quiet server does not block WaitForLine or Lines.
    ssize_t got = read(out_fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    if (got <= 0) {
      eof_ = true;
      changed_.notify_all();
      return;
    }
    partial_.append(buffer, static_cast<std::size_t>(got));
    std::size_t start = 0, end;
    while ((end = partial_.find('\n', start)) != std::string::npos) {
      lines_.push_back(partial_.substr(start, end - start));
      start = end + 1;
    }
    // Keeps the unfinished tail: "gra" from a first read and "nt 1\nre" from a second give the
    // line "grant 1" and leave "re". A tail without a newline at the end of output is not
    // reported.
    partial_.erase(0, start);
    changed_.notify_all();
  }
}

// Each call searches from the first line again, so a line passed over by an earlier call can still
// be found.
std::optional<std::string> ServerProcess::WaitForLine(const std::string& fragment, int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::size_t searched = 0;
  for (;;) {
    matched_.resize(lines_.size(), false);
    for (; searched < lines_.size(); ++searched) {
      if (!matched_[searched] && lines_[searched].find(fragment) != std::string::npos) {
        matched_[searched] = true;
        return lines_[searched];
      }
    }
    // Checked after the search, so the last lines of a server that has ended are still found.
    if (eof_) return std::nullopt;
    // If lines arrived just as time ran out, they get one more search before giving up.
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && searched == lines_.size()) {
      return std::nullopt;
    }
  }
}

std::vector<std::string> ServerProcess::Lines() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

int ServerProcess::Stop(int signal_number) {
  if (pid_ <= 0) return -1;
  ResumeReading();  // the server's last lines must find a reader
  kill(pid_, signal_number);
  int status = 0;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
    usleep(5000);
  }
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // Makes a second Stop return -1 and keeps the destructor from signalling a process id that may
  // be reused.
  pid_ = -1;
  if (reader_.joinable()) reader_.join();
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A server killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

RawClient::RawClient(int port, const std::string& host) {
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = AF_INET;
  if (host.find(':') != std::string::npos) {
    family = AF_INET6;
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&address);
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET6, host.c_str(), &a6->sin6_addr);
    length = sizeof *a6;
  } else {
    auto* a4 = reinterpret_cast<sockaddr_in*>(&address);
    a4->sin_family = AF_INET;
    a4->sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host.c_str(), &a4->sin_addr);
    length = sizeof *a4;
  }
  fd_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A failed connection leaves fd_ at -1, which is what connected() reports.
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0) Close();
}

RawClient::~RawClient() { Close(); }

void RawClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void RawClient::Reset() {
  if (fd_ < 0) return;
  linger hard{1, 0};
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  Close();
}

bool RawClient::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a connection closed by the peer into a false result, where SIGPIPE would
    // end the test process.
    ssize_t w = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    sent += static_cast<std::size_t>(w);
  }
  return true;
}

std::optional<std::string> RawClient::Receive(std::size_t size, int timeout_ms) {
  std::string got;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (got.size() < size) {
    // poll ignores a descriptor of -1, so a closed client waits out its whole time and gets
    // nullopt.
    pollfd p{fd_, POLLIN, 0};
    int r = poll(&p, 1, MsLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    char buffer[65536];
    // Takes no more than is still wanted, so the bytes of a following reply stay in the socket for
    // the next call.
    ssize_t n = recv(fd_, buffer, std::min(sizeof buffer, size - got.size()), 0);
    if (n <= 0) return std::nullopt;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

int RawClient::ReceiveReplyCode(int timeout_ms) {
  std::optional<std::string> header = Receive(lockproto::kHeaderSize, timeout_ms);
  if (!header) return -1;
  lockproto::Header h = lockproto::DecodeHeader(reinterpret_cast<const unsigned char*>(header->data()));
  if (h.version != 1 || h.length != 0) return -1;
  return h.code;
}

int RawClient::Ask(const std::string& request, int timeout_ms) {
  if (!Send(request)) return -1;
  return ReceiveReplyCode(timeout_ms);
}

// Data that arrives before the close is read and dropped, and a reset counts as closed.
bool RawClient::WaitClosed(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    int r = poll(&p, 1, MsLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    char buffer[4096];
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0) return false;
  }
}

std::string LockRequest(const std::string& name) { return lockproto::EncodeNameRequest(lockproto::kRequestLock, name); }

std::string ReleaseRequest(const std::string& name) {
  return lockproto::EncodeNameRequest(lockproto::kRequestRelease, name);
}

std::string RawHeader(int version, int code, unsigned length) {
  lockproto::Header h;
  h.version = version;
  h.code = code;
  h.length = length;
  unsigned char bytes[lockproto::kHeaderSize];
  lockproto::EncodeHeader(h, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace rurirud::testing
