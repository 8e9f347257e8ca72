/*
 * Runs the lock server as a child process whose standard output goes to a file in a temporary
 * directory, and learns about it through that file alone. The constructor forks, then polls for
 * the first complete line and takes the port from it. Later queries reread the whole file, so they
 * see events written since. The destructor ends the child and reaps it.
 */
#include "tests/app/lock_server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/test_files.h"

namespace rurirud::testing {

LockServerProcess::LockServerProcess() : log_dir_("lockserver") {
  // Its event log goes to a file, so that a long test never fills a pipe.
  const std::string log_path = log_dir_.File("server.log");
  const std::string program = BinPath("Rurirud-lockserver");
  pid_ = fork();
  if (pid_ == 0) {
    int fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 1);
    execl(program.c_str(), program.c_str(), "-l=0", "-s=127.0.0.1", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;

  // The start line ends in "port N"; wait for it at most ten seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string log = ReadFile(log_path);
    size_t end_of_line = log.find('\n');
    if (end_of_line != std::string::npos) {
      start_line_ = log.substr(0, end_of_line);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  size_t at = start_line_.rfind("port ");
  // The 5 skips "port " itself, so a line ending in "port 40123" gives 40123. Without that word
  // port_ stays 0, which callers take as not started.
  if (at != std::string::npos) port_ = std::atoi(start_line_.c_str() + at + 5);
}

int LockServerProcess::CountLines(const std::vector<std::string>& parts) const {
  std::istringstream log(Log());
  int count = 0;
  for (std::string line; std::getline(log, line);) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    count += all ? 1 : 0;
  }
  return count;
}

LockServerProcess::~LockServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // waitpid gives 0 while the child still runs, so this waits about five seconds at most. Once
    // the child is reaped, the next call gives -1 and SIGKILL is skipped.
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
}

}  // namespace rurirud::testing
