/*
 * Forks a child, lowers its file-size limit and gathers its exit status and both output streams.
 * The two public functions share RunChild and differ in the callback it runs once the limit is
 * set: one calls a function in the forked copy, the other replaces the process with a program. The
 * parent drains the pipes before it reaps the child, so a full pipe cannot block the child.
 */
#include "tests/hardening/limited_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace rurirud::testing {
namespace {

// Reads both pipes to their ends (pipes are not subject to the size limit).
void Collect(int out_fd, int err_fd, ChildOutcome& outcome) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, 60000) <= 0) break;  // a child that hangs for a minute is given up
    for (int i = 0; i < 2; ++i) {
      // A hang-up alone also sets revents; read then returns 0 and the pipe is closed below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe is still served.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
}

ChildOutcome RunChild(rlim_t limit, const std::function<void()>& child) {
  ChildOutcome outcome;
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return outcome;
  // Text still buffered here would be copied by fork and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(126);
    child();
    _exit(127);
  }
  // While the parent held a write end, Collect would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  Collect(out_pipe[0], err_pipe[0], outcome);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) {
    // Exit 1 gives 1; death by SIGKILL (9) gives 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return outcome;
}

}  // namespace

ChildOutcome RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
  return RunChild(limit, [&] {
    const int result = body();
    // _exit skips the stdio flush, so text still buffered by body would be lost.
    std::fflush(nullptr);
    _exit(result);
  });
}

ChildOutcome RunProgramWithFileSizeLimit(rlim_t limit, const std::vector<std::string>& argv,
                                         const std::string& directory) {
  return RunChild(limit, [&] {
    if (chdir(directory.c_str()) != 0) _exit(125);
    // The program itself must keep the limit from ending it.
    signal(SIGXFSZ, SIG_DFL);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    unsetenv("DISPLAY");
    // Returns only on failure; RunChild then exits with 127.
    execv(args[0], args.data());
  });
}

}  // namespace rurirud::testing
