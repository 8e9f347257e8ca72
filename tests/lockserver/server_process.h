// Test helpers around the real Rurirud-lockserver: a server process started
// on a free loopback port and stopped by the test, and a raw socket client.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rurirud::testing {

// Starts Rurirud-lockserver with `args` (default: -l=0, a port the system
// picks) and reads the bound port from its start line. `max_files`, when
// not 0, is the descriptor limit (soft and hard) the server runs under;
// `output_pipe_bytes`, when not 0, the size of the pipe of its output (as
// far as the system allows), so that a reader held up for a moment by a
// busy machine does not make the server drop lines.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args = {"-l=0"}, int max_files = 0, int output_pipe_bytes = 0);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Stops and resumes reading the server's output, so that its pipe fills.
  void PauseReading();
  void ResumeReading();
  int port() const { return port_; }

  // Waits for the first output line that contains `fragment` and that no
  // earlier call returned; nullopt after `timeout_ms`.
  std::optional<std::string> WaitForLine(const std::string& fragment, int timeout_ms = 5000);
  // Every line printed so far.
  std::vector<std::string> Lines();

  // Sends `signal` and waits (bounded) for the exit; returns the exit status,
  // 128 + signal number when killed, -1 when not running.
  int Stop(int signal_number);

 private:
  void ReadOutput();

  pid_t pid_ = -1;
  int port_ = 0;
  int out_fd_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::string partial_;
  std::vector<bool> matched_;  // lines already returned by WaitForLine
  bool eof_ = false;
  bool paused_ = false;
};

// A plain TCP connection to 127.0.0.1 (or another loopback address).
class RawClient {
 public:
  explicit RawClient(int port, const std::string& host = "127.0.0.1");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool Send(const std::string& bytes);
  // Exactly `size` bytes, or nullopt when the connection ends or time runs out.
  std::optional<std::string> Receive(std::size_t size, int timeout_ms = 5000);
  // The reply code of one payload-free reply, -1 when none comes.
  int ReceiveReplyCode(int timeout_ms = 5000);
  // Sends a request and returns the code of its reply (-1 when none).
  int Ask(const std::string& request, int timeout_ms = 5000);
  // True when the peer closes the connection within `timeout_ms`.
  bool WaitClosed(int timeout_ms = 5000);
  void Close();
  // Closes with a reset (SO_LINGER 0) instead of an orderly shutdown.
  void Reset();

 private:
  int fd_ = -1;
};

std::string LockRequest(const std::string& name);
std::string ReleaseRequest(const std::string& name);
// A header with any version, code and length, without payload.
std::string RawHeader(int version, int code, unsigned length);

}  // namespace rurirud::testing
