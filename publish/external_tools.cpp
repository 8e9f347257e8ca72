// Finding and starting the external programs of publishing.
#include "publish/external_tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the tool gets
// the same environment.
extern char** environ;

namespace rurirud::publish {

namespace {

// One row per program: what it is and the Debian package that installs it.
struct ToolPackage {
  const char* program;
  const char* what;
  const char* package;
};
constexpr ToolPackage kToolPackages[] = {
    {"fop", "Apache FOP", "fop"},
    {"java", "A Java runtime (for FOP)", "default-jre-headless"},
    {"gs", "Ghostscript (for EPS graphics)", "ghostscript"},
};

// Bytes of output that survive a trim in RunTool.
constexpr size_t kKeptOutput = 64 * 1024;

bool IsExecutable(const std::string& path) {
  // stat follows symbolic links, so a link to a program counts. The regular file test keeps out
  // folders, which usually have execute permission too.
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindOnPath(const std::string& program) {
  // A name with a slash is taken as a path and not searched for, as a shell does.
  if (program.find('/') != std::string::npos) return IsExecutable(program) ? program : "";
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The "<=" lets a trailing empty entry be seen: "/bin:" has size 5, and after "/bin" the search
  // starts once more at 5.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // By old convention an empty PATH entry means the current folder.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    if (IsExecutable(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

std::string MissingToolMessage(const std::string& program) {
  if (!FindOnPath(program).empty()) return "";
  for (const ToolPackage& tool : kToolPackages) {
    if (program == tool.program) {
      return std::string(tool.what) + " is missing (no '" + program + "' on PATH): install the Debian package " +
             tool.package;
    }
  }
  return "'" + program + "' is missing on PATH";
}

std::string DocbookXslMissingMessage(const std::string& stylesheet_uri) {
  return "the DocBook XSL stylesheets are missing (" + stylesheet_uri +
         " is not in the XML catalog or its file is gone): install the Debian package docbook-xsl";
}

// Failures before the tool starts leave status at -1 with the reason in output, so callers need
// only test for a status other than 0. argv must not be empty, as at(0) would throw.
ToolRun RunTool(const std::vector<std::string>& argv, int timeout_s) {
  ToolRun run;
  const std::string program = FindOnPath(argv.at(0));
  if (program.empty()) {
    run.output = MissingToolMessage(argv[0]);
    return run;
  }
  int pipe_fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the tool; the copies made onto 1 and 2
  // below do not have the flag and stay open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    run.output = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A tool that asks a question reads end of file at once instead of waiting for the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  std::vector<char*> args;
  // The pointers lead into the strings of argv, which outlive the spawn.
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
  // The parent's write end is closed next. While it was open, read could never report end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    run.output = "cannot start " + program + ": " + std::strerror(spawned);
    return run;
  }
  // The steady clock is not moved by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  bool killed = false;
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd poll_fd{pipe_fds[0], POLLIN, 0};
    // Waits in slices of at most 1000 ms: with 120 s left it waits 1000, with 300 ms left it waits
    // 300. This also keeps the value well within an int.
    const int ready = ::poll(&poll_fd, 1, static_cast<int>(left.count() > 1000 ? 1000 : left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // 0 means that every write end is closed, so no more output can come.
    if (got <= 0) break;
    run.output.append(buffer, static_cast<size_t>(got));
    // Past 131072 bytes the front is cut so that the last 65536 remain. Waiting for twice the kept
    // size avoids moving the text on every read.
    if (run.output.size() > 2 * kKeptOutput) run.output.erase(0, run.output.size() - kKeptOutput);
  }
  ::close(pipe_fds[0]);
  int status = 0;
  // Collects the exit status, also after a kill, so that no zombie process is left.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool stopped by SIGKILL, signal 9, gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (killed) run.output += "\n(stopped after " + std::to_string(timeout_s) + " seconds)";
  return run;
}

bool ConvertPostScriptToPng(const std::string& eps, const std::string& png, std::string& error) {
  const std::string missing = MissingToolMessage("gs");
  if (!missing.empty()) {
    error = missing;
    return false;
  }
  // The page is cropped to the EPS bounding box, and at 150 dots per inch a figure 72 points wide
  // becomes 150 pixels wide.
  const ToolRun run = RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r150", "-sDEVICE=png16m",
                               "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sOutputFile=" + png, eps},
                              120);
  if (run.status != 0) {
    // Ghostscript's first line says what is wrong; the stack dump after it does not.
    std::string reason = run.output.substr(0, run.output.find('\n'));
    // Whatever was written of the PNG is removed after this, so a broken image is not left under
    // the final name.
    error = "Ghostscript could not convert " + eps + " to PNG: " + reason;
    ::unlink(png.c_str());
    return false;
  }
  return true;
}

}  // namespace rurirud::publish
