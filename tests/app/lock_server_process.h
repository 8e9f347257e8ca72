// The real lock server on a free loopback port, for the length of a test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud::testing {

class LockServerProcess {
 public:
  // Starts Rurirud-lockserver on 127.0.0.1 with a port the system picks and
  // reads that port from its start line. port() is 0 if it did not start.
  LockServerProcess();
  ~LockServerProcess();  // stops the server and waits for it
  LockServerProcess(const LockServerProcess&) = delete;
  LockServerProcess& operator=(const LockServerProcess&) = delete;

  int port() const { return port_; }
  const std::string& start_line() const { return start_line_; }
  // The server's event log so far, one line per event.
  std::string Log() const { return ReadFile(log_dir_.File("server.log")); }
  // Lines of the log that contain every one of `parts`.
  int CountLines(const std::vector<std::string>& parts) const;

 private:
  TempDir log_dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string start_line_;
};

}  // namespace rurirud::testing
