// A scripted stand-in for the lock server on loopback: it answers each
// request with bytes the test chose, so tests can send replies that the real
// server never sends.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rurirud::testing {

struct FakeReply {
  std::string bytes;         // sent after the request has been read
  bool close_after = false;  // then the connection is closed
  bool byte_by_byte = false;
  bool reset_on_cue = false;  // reset the connection, without reading, once Cue() is called
};

class FakeLockServer {
 public:
  // Listens on `host` ("127.0.0.1" or "::1") at a free port; serves one connection.
  explicit FakeLockServer(std::vector<FakeReply> script, const std::string& host = "127.0.0.1");
  ~FakeLockServer();
  bool listening() const { return port_ > 0; }
  int port() const { return port_; }
  // The requests received so far, each header and payload as bytes.
  std::vector<std::string> Requests();
  void Cue() { cue_ = true; }

 private:
  void Serve();
  int listen_fd_ = -1;
  int port_ = 0;
  std::vector<FakeReply> script_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> cue_{false};
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace rurirud::testing
