#include "preprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace rurirud::utility {
namespace {

// Applied in this order to every occurrence on every line:
//  1. a two-digit character reference "&#NN;" becomes "_rNNr_";
//  2. "<" followed by a digit D becomes "<_D_";
//  3. "</" followed by a digit D becomes "</_D_".
const char kTwoDigitReferences[] = "s/&#\\([0-9][0-9]\\);/_r\\1r_/g";
const char kLeadingDigitStart[] = "s/<\\([0-9]\\)/<_\\1_/g";
const char kLeadingDigitEnd[] = "s/<\\/\\([0-9]\\)/<\\/_\\1_/g";

[[noreturn]] void SedFailed() {
  std::fputs("Error: Attempt to run sed failed\n", stderr);
  std::exit(1);
}

// Starts sed with `input` as its standard input and `output` as its standard
// output, waits for it and gives its exit status (-1 if it could not start).
// The dataset path never reaches sed or a shell: we open the files ourselves.
int RunSed(int input, int output) {
  char* const argv[] = {const_cast<char*>("sed"),
                        const_cast<char*>("-e"),
                        const_cast<char*>(kTwoDigitReferences),
                        const_cast<char*>("-e"),
                        const_cast<char*>(kLeadingDigitStart),
                        const_cast<char*>("-e"),
                        const_cast<char*>(kLeadingDigitEnd),
                        nullptr};
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  std::fflush(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, "sed", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Keeps a descriptor clear of 0, 1 and 2, where dup2 onto itself would leave
// its close-on-exec flag set (possible when we were started with them closed).
int AboveStandardStreams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

}  // namespace

void PreprocessDataset(const TraceOptions& options) {
  // Open the dataset first so that a missing dataset leaves an earlier
  // Rurirud-utility.xml as it was.
  // Without waiting for a writer that may never come (a FIFO): only a
  // regular file is a dataset.
  int input = AboveStandardStreams(open(options.database_path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (input < 0) SedFailed();
  struct stat opened;
  if (fstat(input, &opened) == 0 && S_ISDIR(opened.st_mode)) {
    close(input);
    SedFailed();  // as sed itself reports a directory
  }
  if (fstat(input, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(input);
    std::fprintf(stderr, "Error: %s is not a regular file\n", options.database_path);
    std::exit(1);
  }
  fcntl(input, F_SETFL, fcntl(input, F_GETFL) & ~O_NONBLOCK);
  // Truncating the output file would destroy a dataset that is that very file.
  struct stat dataset_file, output_file;
  if (fstat(input, &dataset_file) == 0 && stat(kPreprocessedFile, &output_file) == 0 &&
      dataset_file.st_dev == output_file.st_dev && dataset_file.st_ino == output_file.st_ino) {
    close(input);
    std::fprintf(stderr,
                 "Error: The dataset is %s itself, which the preprocessing step replaces; "
                 "rename or copy it first\n",
                 kPreprocessedFile);
    std::exit(1);
  }
  int output = AboveStandardStreams(open(kPreprocessedFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (output < 0) {
    close(input);
    SedFailed();
  }
  int status = RunSed(input, output);
  close(input);
  bool closed = close(output) == 0;
  if (status != 0 || !closed) SedFailed();
}

}  // namespace rurirud::utility
