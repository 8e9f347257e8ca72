// Finding and starting the external programs of publishing.
#include "publish/external_tools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

// Finds external programs on PATH, words the messages for missing ones, and runs a program with
// its output captured. RunTool looks the program up, builds its environment and argument lists,
// spawns it with both output streams on one pipe, and reads that pipe until it ends or time runs
// out. Only then does it wait for the process, since a tool blocked on a full pipe would never
// exit.
extern char** environ;

namespace rurirud::publish {

namespace {

// One row per program: what it is and the Debian package that installs it.
struct ToolPackage {
  // The name looked up on PATH, and the key MissingToolMessage compares.
  const char* program;
  const char* what;
  const char* package;
};
constexpr ToolPackage kToolPackages[] = {
    {"fop", "Apache FOP", "fop"},
    {"java", "A Java runtime (for FOP)", "default-jre-headless"},
    {"gs", "Ghostscript (for EPS graphics)", "ghostscript"},
    {"rsvg-convert", "rsvg-convert (for SVG graphics)", "librsvg2-bin"},
    {"dot", "Graphviz (for the trace diagrams)", "graphviz"},
};

// Output is trimmed once it passes twice this size, down to exactly this size: at 132000 bytes,
// 66464 are erased after the first 32768, which leaves 65536. The head stays put through later
// trims.
constexpr size_t kKeptOutput = 64 * 1024;

bool IsExecutable(const std::string& path) {
  // Folders usually carry the execute bit too, so access alone would accept one; hence the test
  // for a regular file.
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
  // With <= an empty last entry is still seen: for "/bin:" the second round starts at 5, the
  // string's size, and yields "".
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // An empty PATH entry stands for the current folder.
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
  // A program without a row in the table still gets a message, though with no package to install.
  return "'" + program + "' is missing on PATH";
}

// Only words the message; the catalog is not consulted here.
std::string DocbookXslMissingMessage(const std::string& stylesheet_uri) {
  return "the DocBook XSL stylesheets are missing (" + stylesheet_uri +
         " is not in the XML catalog or its file is gone): install the Debian package docbook-xsl";
}

namespace {

// Our environment with the entries of `overrides` put in place of those of the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& override_entry : overrides) {
      // Comparing with the "=" included keeps a name from matching a longer one: "TMP=" differs
      // from the first four characters of "TMPDIR=/x".
      if (override_entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    }
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// The pointers lead into `words`, which must stay alive and unchanged until the spawn. The null at
// the end marks where the list stops.
std::vector<char*> PointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads the tool's output until it closes its end or the deadline passes; true when it passed.
bool ReadUntilDone(int fd, int timeout_s, std::string& output) {
  // The steady clock does not jump when the system time is set, so the limit holds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Fractions of a millisecond are cut off, so less than one left counts as passed; a limit of
    // zero or less passes at once.
    if (left.count() <= 0) return true;
    pollfd poll_fd{fd, POLLIN, 0};
    // Waits a second at most per round: with 2500 ms left and a silent tool, about 1000, 1000 and
    // 500.
    const int ready = ::poll(&poll_fd, 1, static_cast<int>(left.count() > 1000 ? 1000 : left.count()));
    // No output yet and an interrupted poll both lead back to the deadline test.
    if (ready <= 0) continue;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file comes when the last holder of the write end closes it, which includes processes
    // the tool started.
    if (got <= 0) return false;
    output.append(buffer, static_cast<size_t>(got));
    // The head says what went wrong first, the tail how it ended; the middle goes.
    if (output.size() > 2 * kKeptOutput) output.erase(kKeptOutput / 2, output.size() - kKeptOutput);
  }
}

}  // namespace

// Blocks the calling thread until the tool ends. When it could not be started, status stays -1 and
// output holds the reason. An empty `argv` throws from at().
ToolRun RunTool(const std::vector<std::string>& argv, int timeout_s, const ToolPlace& place) {
  ToolRun run;
  const std::string program = FindOnPath(argv.at(0));
  if (program.empty()) {
    run.output = MissingToolMessage(argv[0]);
    return run;
  }
  int pipe_fds[2];
  // Close-on-exec keeps these descriptors out of programs that other threads start meanwhile; a
  // stray write end would hold off end of file. The copies made by dup2 in the child do not carry
  // the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    run.output = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  if (!place.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, place.directory.c_str());
  // A group of its own, so that a time limit stops what the tool started too (FOP's Java).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Zero makes the child's own pid the group id, which is what lets kill(-pid) reach the group.
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> words = argv;
  std::vector<std::string> environment = EnvironmentWith(place.environment);
  std::vector<char*> args = PointersTo(words);
  std::vector<char*> env = PointersTo(environment);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, hence strerror(spawned) below.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    run.output = "cannot start " + program + ": " + std::strerror(spawned);
    return run;
  }
  // Our write end had to be closed first, or the pipe would never reach its end.
  run.timed_out = ReadUntilDone(pipe_fds[0], timeout_s, run.output);
  // The group is ours until the tool is waited for: it cannot have been reused.
  if (run.timed_out) ::kill(-pid, SIGKILL);
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A tool ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace rurirud::publish
