/*
 * Gives tests scratch directories, plain file access and a way to run real programs. RunProgram
 * starts a child with three pipes, feeds its input and collects both outputs in a single poll
 * loop, so neither side can block the other by filling an output pipe, then turns the wait status
 * into one number. TempDir creates its directory on construction and deletes it, with everything
 * inside, on destruction.
 */
#include "tests/support/test_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rurirud::testing {

TempDir::TempDir(const std::string& name_hint) {
  static std::atomic<int> counter{0};
  std::filesystem::create_directories(RURIRUD_TEST_TMP);
  // The process id separates test programs running at once, and the atomic counter separates
  // objects and threads within one: hint "t" in process 4711 gives t-4711-0, then t-4711-1.
  std::string base = std::string(RURIRUD_TEST_TMP) + "/" + name_hint + "-" + std::to_string(getpid()) + "-" +
                     std::to_string(counter++);
  // Process ids are reused, so an earlier run may have left a directory of the same name.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Restore permissions that a test may have taken away, then remove.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator must be able to enter a directory to go further down, so rights are restored on
    // the way, before it is advanced.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
  // The iterator does not visit path_ itself. The error_code overloads keep this destructor from
  // throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a dangling link counts as absent, while a directory counts as existing.
  return ::stat(path.c_str(), &st) == 0;
}

std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  if (DIR* d = opendir(directory.c_str())) {
    while (const dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
    }
    closedir(d);
  }
  return names;
}

std::string BinPath(const std::string& program) { return std::string(RURIRUD_BIN_DIR) + "/" + program; }

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& directory, const std::string& input,
                     bool unset_display, int timeout_s) {
  RunResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec, so that a program started at the same moment from another
  // thread does not inherit these pipes and keep them open.
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
    return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The copies made by dup2 do not carry close-on-exec, so descriptors 0, 1 and 2 survive execv
    // while the originals go.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    // 126 means the directory could not be entered, 127 below that execv failed. _exit leaves out
    // the parent's exit handlers and buffered output, which fork has copied.
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (unset_display) unsetenv("DISPLAY");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(in_pipe[0]);
  // While the parent holds a write end, read never reports end of file and the loop below would
  // run until the deadline.
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A child that exits without reading its input then causes a write error instead of killing the
  // test. The setting holds for the whole process from here on.
  signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  // With nothing to send, closing at once lets a child that reads standard input see its end.
  if (input.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  }
  fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
  fcntl(err_pipe[0], F_SETFL, O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool out_open = true, err_open = true;
  // The loop ends when both outputs are closed, not when the child exits; waitpid comes
  // afterwards.
  while (out_open || err_open) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    pollfd fds[3];
    int n = 0;
    int out_idx = -1, err_idx = -1, in_idx = -1;
    if (out_open) {
      fds[n] = {out_pipe[0], POLLIN, 0};
      out_idx = n++;
    }
    if (err_open) {
      fds[n] = {err_pipe[0], POLLIN, 0};
      err_idx = n++;
    }
    if (in_pipe[1] >= 0) {
      fds[n] = {in_pipe[1], POLLOUT, 0};
      in_idx = n++;
    }
    // The 200 ms limit brings the loop back to the deadline check even when the child is silent.
    if (poll(fds, n, 200) < 0 && errno != EINTR) break;
    char buf[65536];
    auto drain = [&](int idx, int fd, std::string& into, bool& open) {
      if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t r = read(fd, buf, sizeof buf);
      // A read of 0 bytes is end of file; EAGAIN and EINTR only mean to try again in the next
      // round.
      if (r > 0)
        into.append(buf, static_cast<size_t>(r));
      else if (r == 0 || (errno != EAGAIN && errno != EINTR))
        open = false;
    };
    drain(out_idx, out_pipe[0], result.out, out_open);
    drain(err_idx, err_pipe[0], result.err, err_open);
    if (in_idx >= 0 && (fds[in_idx].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = write(in_pipe[1], input.data() + written, input.size() - written);
      if (w > 0) written += static_cast<size_t>(w);
      // Closing after the last byte tells the child that its input is complete.
      if (w < 0 || written == input.size()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed at the deadline by SIGKILL, signal 9, gives 128 + 9 = 137.
  if (WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.status = 128 + WTERMSIG(status);
  return result;
}

}  // namespace rurirud::testing
