// Builds the whole document set (all fourteen documents, the section log and
// the dataset snapshot) of generated datasets, and sets the time against a
// floor measured in the same run: cat of the same output files into a fresh
// directory. Also reports how time grows with ten times the items and the
// peak memory of a load and build.
//
// Usage: docgen_bench [benchmark flags] SMALL.xml LARGE.xml
// (LARGE with ten times the items of SMALL; see bench/run-docgen.sh).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "docgen/build_documents.h"
#include "interfaces/settings.h"

// Handed to posix_spawnp below, so that each cat runs with this process's environment.
extern char** environ;

namespace {

using rurirud::DataItem;
using rurirud::RootItem;

std::string g_scratch;
// Number of the last directory made. It only grows, so a name such as out-3 is not handed out
// twice in one run, even after that directory has been removed.
int g_fresh = 0;

// Gives -1 when stat fails, which keeps a missing file apart from an empty one (0).
long FileSize(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Bare names without the directory, in whatever order readdir yields them; callers put the path in
// front. A directory that cannot be opened gives an empty list.
std::vector<std::string> FilesOf(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  return names;
}

// Goes one level deep, which suits a flat output directory: rmdir succeeds only once nothing is
// left inside.
void RemoveDirectory(const std::string& dir) {
  for (const std::string& name : FilesOf(dir)) std::remove((dir + "/" + name).c_str());
  ::rmdir(dir.c_str());
}

// The returned path has no trailing slash, so callers add "/" themselves before a file name or
// when passing it on as an output prefix.
std::string FreshDirectory() {
  std::string dir = g_scratch + "/out-" + std::to_string(++g_fresh);
  ::mkdir(dir.c_str(), 0777);
  return dir;
}

void Load(const std::string& path, DataItem& root) {
  if (rurirud::bench::Quietly([&] { return rurirud::LoadDataset(path, root, false); }) != 0) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    std::exit(1);
  }
}

rurirud::AppSettings Settings() { return rurirud::AppSettings{}; }

// The dataset is loaded once, before the loop, so the times cover building alone and every
// iteration builds from the same tree.
void BM_Build(benchmark::State& state, std::string path) {
  RootItem root;
  Load(path, root.item);
  const rurirud::AppSettings settings = Settings();
  long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = FreshDirectory();
    state.ResumeTiming();
    const int result =
        rurirud::bench::Quietly([&] { return rurirud::WriteDocumentSet(root.item, dir + "/", settings); });
    state.PauseTiming();
    // SkipWithError does not leave the loop body, so the cleanup below still runs after a failed
    // build.
    if (result != 0) state.SkipWithError("build failed");
    // Reset each time, so that it holds the output of one build; the multiplication by the
    // iterations after the loop then gives the total.
    bytes = 0;
    for (const std::string& name : FilesOf(dir)) bytes += FileSize(dir + "/" + name);
    RemoveDirectory(dir);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The floor: every file of a reference build copied by cat into a fresh directory.
void BM_CatFloor(benchmark::State& state, std::string reference) {
  const std::vector<std::string> names = FilesOf(reference);
  long bytes = 0;
  for (const std::string& name : names) bytes += FileSize(reference + "/" + name);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = FreshDirectory();
    state.ResumeTiming();
    // This benchmark is registered with UseManualTime, so the span from here to `stop` is what
    // counts: starting each cat, its copying and the wait for it, one file after another.
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : names) {
      const std::string source = reference + "/" + name;
      const std::string target = dir + "/" + name;
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      // Opens the target as descriptor 1 in the child, so cat's standard output lands in the file
      // without a shell or a pipe through this process.
      posix_spawn_file_actions_addopen(&actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::vector<char*> argv = {const_cast<char*>("cat"), const_cast<char*>(source.c_str()), nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) != 0) {
        state.SkipWithError("cat not found");
      } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
      }
      // Reached whether or not the spawn worked, so each init is paired with a destroy.
      posix_spawn_file_actions_destroy(&actions);
    }
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    state.PauseTiming();
    RemoveDirectory(dir);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// Peak resident memory, in bytes, of a fresh process that loads `path` and builds its documents.
long PeakMemoryOfLoadAndBuild(const std::string& path) {
  // Made outside the lambda so that the path is still known here for the removal after the
  // measurement.
  const std::string dir = FreshDirectory();
  const long peak = rurirud::bench::PeakMemoryOfChild([&] {
    RootItem root;
    int code = rurirud::LoadDataset(path, root.item, false);
    if (code == 0) code = rurirud::WriteDocumentSet(root.item, dir + "/", Settings());
    return code;
  });
  RemoveDirectory(dir);
  return peak;
}

}  // namespace

using rurirud::bench::CollectingReporter;
using rurirud::bench::PrintRatio;

int main(int argc, char** argv) {
  rurirud::bench::SmallAndLarge datasets;
  if (const int trouble = rurirud::bench::ReadSmallAndLarge(argc, argv, "docgen-scratch", datasets)) return trouble;
  const std::string& small = datasets.small;
  const std::string& large = datasets.large;
  g_scratch = datasets.scratch;

  // A reference build of the large dataset: the files the floor copies.
  const std::string reference = FreshDirectory();
  {
    // The inner block ends this tree's life before the peak measurement and the benchmarks, which
    // load their own.
    RootItem root;
    Load(large, root.item);
    if (rurirud::bench::Quietly([&] { return rurirud::WriteDocumentSet(root.item, reference + "/", Settings()); }) !=
        0) {
      std::fprintf(stderr, "reference build failed\n");
      return 1;
    }
  }
  int documents = 0;
  long output_bytes = 0;
  for (const std::string& name : FilesOf(reference)) {
    output_bytes += FileSize(reference + "/" + name);
    // The length test keeps the subtraction from wrapping below zero and asks for at least one
    // character before the suffix: "a.sgml" (6) is compared from position 1, while ".sgml" (5) is
    // not counted. Other files add to the bytes only.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sgml") == 0) ++documents;
  }
  const long peak = PeakMemoryOfLoadAndBuild(large);

  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("build/small", BM_Build, small)->Unit(ms)->Iterations(3)->Repetitions(3);
  benchmark::RegisterBenchmark("build/large", BM_Build, large)->Unit(ms)->Iterations(1)->Repetitions(3);
  // Takes the reference directory, not a dataset path, so that directory has to stay in place
  // until the benchmarks have run.
  benchmark::RegisterBenchmark("cat_floor/large", BM_CatFloor, reference)
      ->Unit(ms)
      ->Iterations(1)
      ->Repetitions(3)
      ->UseManualTime();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double large_mb = FileSize(large) / 1e6;
  std::printf("\nDataset %s: %.1f MB; %d documents, log and snapshot: %.1f MB of output\n", large.c_str(), large_mb,
              documents, output_bytes / 1e6);
  std::printf("Best times per build over 3 repetitions:\n");
  // Results are looked up by the names given at registration, so a renamed benchmark must be
  // renamed here too. The item counts in the labels are fixed text, not taken from the datasets.
  PrintRatio("build, 100 000 items", reporter.Time("build/large"), reporter.Time("cat_floor/large"),
             "cat of the outputs", 3);
  PrintRatio("build, 10x items", reporter.Time("build/large"), reporter.Time("build/small"), "build, 1x items", 11);
  std::printf("%-30s %9.1f ms\n", "build, 10 000 items", reporter.Time("build/small"));
  // A peak of zero or less gives -1, which the test for >= 0 below reports as MISSED. Otherwise
  // both sides are in bytes: a peak of 250 MB for a file of 100 MB gives 2.50, which is met.
  const double peak_ratio = peak > 0 ? peak / (large_mb * 1e6) : -1;
  std::printf("%-30s %9.1f MB   %-28s %9.1f MB   ratio %5.2f  (target <= 3: %s)\n", "peak memory, load and build",
              peak / 1e6, "dataset file size", large_mb, peak_ratio,
              peak_ratio >= 0 && peak_ratio <= 3 ? "met" : "MISSED");

  // Has to come before the rmdir of the scratch directory, which works only when that is empty.
  RemoveDirectory(reference);
  ::rmdir(g_scratch.c_str());
  return 0;
}
