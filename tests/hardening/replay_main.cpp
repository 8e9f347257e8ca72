// Runs a fuzz target's entry point on every file of a directory, each in a
// child process of its own, and fails when any of them crashes or aborts.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Collects and sorts the regular files, replays them one at a time and prints a verdict for each.
// The fork keeps inputs apart: a crash, or memory changed by one input, does not reach the next.
// The exit code is 0 when all pass, 1 after a failure and 2 for wrong usage or no inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a target without this hook still links and its address is null.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

int ReplayInChild(const std::string& path, int argc, char** argv) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::exit(0);  // static destructors remove the target's scratch directory
  }
  int status = 0;
  // A failed fork or wait yields -1, which main counts as a failure.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s INPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (entry.is_regular_file()) inputs.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting keeps the output of runs comparable.
  std::sort(inputs.begin(), inputs.end());
  // A directory without inputs must not pass as a success.
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs in %s\n", argv[1]);
    return 2;
  }
  int failures = 0;
  for (const std::string& input : inputs) {
    const int status = ReplayInChild(input, argc, argv);
    // A raw status of 0 means a normal exit with code 0.
    const bool passed = status == 0;
    std::printf("%s %s\n", passed ? "ok  " : "FAIL", input.c_str());
    if (!passed) {
      ++failures;
      if (WIFSIGNALED(status)) std::printf("     ended by signal %d\n", WTERMSIG(status));
      if (WIFEXITED(status)) std::printf("     exit status %d\n", WEXITSTATUS(status));
    }
  }
  std::printf("%zu inputs, %d failed\n", inputs.size(), failures);
  return failures == 0 ? 0 : 1;
}
