// Pieces shared by the benchmark programs: best-of-repetitions timing and
// the ratio lines that compare a measurement with its floor.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace rurirud::bench {

// Keeps the best time per iteration of each benchmark over its repetitions,
// in milliseconds: the machine is shared, and the best run is the one least
// disturbed by others.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      auto found = times_.find(name);
      if (found == times_.end() || time < found->second) times_[name] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto found = times_.find(name);
    return found == times_.end() ? -1 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};

inline void PrintRatio(const char* what, double value, double floor, const char* floor_name, double target) {
  const double ratio = floor > 0 ? value / floor : -1;
  std::printf("%-34s %9.1f ms   %-28s %9.1f ms   ratio %5.2f  (target <= %g: %s)\n", what, value, floor_name, floor,
              ratio, target, ratio >= 0 && ratio <= target ? "met" : "MISSED");
}

// Peak resident memory, in bytes, of a fresh child process that runs `work`
// with its standard output discarded; -1 when `work` does not give 0.
template <typename Work>
long PeakMemoryOfChild(Work work) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::_exit(work() == 0 ? 0 : 1);
  }
  int status = 0;
  struct rusage usage;
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss * 1024L;
}

// Runs `body` with standard output silenced, and gives what it gives
// (the reader prints growth lines and the build a line per document, which
// would bury the benchmark's own output).
template <typename Body>
auto Quietly(Body body) {
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, 1);
  if (null >= 0) ::close(null);
  struct Restore {
    int saved;
    ~Restore() {
      std::fflush(stdout);
      if (saved < 0) return;
      ::dup2(saved, 1);
      ::close(saved);
    }
  } restore{saved};
  return body();
}

// A fresh scratch directory beside `file` (on the same file system as the
// data the benchmark reads); "" when it cannot be made.
inline std::string MakeScratchDirectoryBeside(const std::string& file, const std::string& prefix) {
  const std::string dir = file.substr(0, file.rfind('/') + 1);
  std::string pattern = (dir.empty() ? std::string("./") : dir) + prefix + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  return ::mkdtemp(buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

// The command line of the benchmarks over two datasets: the benchmark flags,
// then SMALL.xml and LARGE.xml (ten times the items).
struct SmallAndLarge {
  std::string small;
  std::string large;
  std::string scratch;  // a fresh directory beside LARGE
};

// Reads the benchmark flags and the two datasets, and makes the scratch
// directory named after `scratch_prefix`; 0, or the exit status after saying
// what is wrong (2 for the command line, 1 when no directory can be made).
inline int ReadSmallAndLarge(int& argc, char** argv, const std::string& scratch_prefix, SmallAndLarge& datasets) {
  benchmark::Initialize(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [benchmark flags] SMALL.xml LARGE.xml\n", argv[0]);
    return 2;
  }
  datasets.small = argv[1];
  datasets.large = argv[2];
  datasets.scratch = MakeScratchDirectoryBeside(datasets.large, scratch_prefix);
  if (datasets.scratch.empty()) {
    std::perror("mkdtemp");
    return 1;
  }
  return 0;
}

}  // namespace rurirud::bench
