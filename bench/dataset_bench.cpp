// Loads and saves generated datasets and sets the times against floors
// measured in the same run: libxml2's streaming parse of the same file for
// loading, copying the same bytes for saving. Also reports the peak memory
// of a load and save, and how time grows with ten times the items.
//
// Usage: dataset_bench [benchmark flags] SMALL.xml LARGE.xml
// (LARGE with ten times the items of SMALL; see bench/run-dataset.sh).
#include <benchmark/benchmark.h>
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
#include "dataset/dataset_writer.h"
#include "dataset/load_outcome.h"

extern char** environ;

namespace {

using rurirud::DataItem;
using rurirud::RootItem;

std::string g_scratch_dir;

long FileSize(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Loads `path` once so that the text buffer has its final size and the
// file is in the page cache; growth lines of that first load are not timed.
void Warm(const std::string& path, DataItem& root) {
  if (rurirud::bench::Quietly([&] { return rurirud::LoadDataset(path, root, false); }) != 0) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    std::exit(1);
  }
}

// Times `load(root)` on `path` again and again, the tree freed between runs outside the timing.
template <typename Load>
void LoadRepeatedly(benchmark::State& state, const std::string& path, Load load) {
  RootItem root;
  Warm(path, root.item);
  for (auto _ : state) {
    state.PauseTiming();
    rurirud::FreeSubtree(&root.item);
    state.ResumeTiming();
    benchmark::DoNotOptimize(load(root.item));
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_Load(benchmark::State& state, std::string path) {
  LoadRepeatedly(state, path, [&](DataItem& root) { return rurirud::LoadDataset(path, root, false); });
}

// The load the window program makes of a dataset on its command line: the
// file's markings counted on the way.
void BM_LoadCountingMarkings(benchmark::State& state, std::string path) {
  rurirud::ApplicabilityMarkings markings;
  LoadRepeatedly(state, path, [&](DataItem& root) { return rurirud::LoadDataset(path, root, false, &markings); });
}

// The load the console programs make: the same reader, counting markings
// and noting what it sees for a report.
void BM_LoadReporting(benchmark::State& state, std::string path) {
  LoadRepeatedly(state, path, [&](DataItem& root) { return rurirud::LoadDatasetFile(path, root, false).code; });
}

void BM_XmllintStream(benchmark::State& state, std::string path) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<char*> argv = {const_cast<char*>("xmllint"), const_cast<char*>("--stream"),
                               const_cast<char*>("--noout"), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("xmllint not found");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("xmllint rejected the file");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_SafeSave(benchmark::State& state, std::string path) {
  RootItem root;
  Warm(path, root.item);
  const std::string target = g_scratch_dir + "/saved.xml";
  for (auto _ : state) {
    if (rurirud::SafeSave(target, root.item) != 0) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * FileSize(target));
}

// The floor of a save: the same bytes read and written to a new file, with
// the same flush to the disk when `durable`.
void CopyFile(const std::string& from, const std::string& to, bool durable) {
  static std::vector<char> buffer(1 << 20);
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got <= 0) break;
    if (::write(out, buffer.data(), static_cast<size_t>(got)) != got) break;
  }
  if (durable) ::fsync(out);
  ::close(in);
  ::close(out);
}

void BM_Copy(benchmark::State& state, std::string path, bool durable) {
  const std::string target = g_scratch_dir + "/copied.xml";
  for (auto _ : state) CopyFile(path, target, durable);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// The writer alone, into a file, without the flush to the disk.
void BM_WriteItems(benchmark::State& state, std::string path) {
  RootItem root;
  Warm(path, root.item);
  const std::string target = g_scratch_dir + "/written.xml";
  for (auto _ : state) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    benchmark::DoNotOptimize(rurirud::WriteItems(0, file, &root.item));
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * FileSize(target));
}

// Peak resident memory, in bytes, of a fresh process that loads and saves
// `path`.
long PeakMemoryOfLoadAndSave(const std::string& path) {
  return rurirud::bench::PeakMemoryOfChild([&] {
    RootItem root;
    int code = rurirud::LoadDataset(path, root.item, false);
    if (code == 0) code = rurirud::SafeSave(g_scratch_dir + "/peak.xml", root.item);
    return code;
  });
}

}  // namespace

using rurirud::bench::CollectingReporter;
using rurirud::bench::PrintRatio;

int main(int argc, char** argv) {
  rurirud::bench::SmallAndLarge datasets;
  if (const int trouble = rurirud::bench::ReadSmallAndLarge(argc, argv, "scratch", datasets)) return trouble;
  const std::string& small = datasets.small;
  const std::string& large = datasets.large;
  g_scratch_dir = datasets.scratch;

  const long peak = PeakMemoryOfLoadAndSave(large);

  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("load/small", BM_Load, small)->Unit(ms)->Iterations(10)->Repetitions(5);
  benchmark::RegisterBenchmark("load/large", BM_Load, large)->Unit(ms)->Iterations(3)->Repetitions(5);
  benchmark::RegisterBenchmark("load_markings/large", BM_LoadCountingMarkings, large)
      ->Unit(ms)
      ->Iterations(3)
      ->Repetitions(5);
  benchmark::RegisterBenchmark("load_reporting/large", BM_LoadReporting, large)
      ->Unit(ms)
      ->Iterations(3)
      ->Repetitions(5);
  benchmark::RegisterBenchmark("xmllint_stream/large", BM_XmllintStream, large)
      ->Unit(ms)
      ->Iterations(3)
      ->Repetitions(3)
      ->UseManualTime();
  benchmark::RegisterBenchmark("safe_save/small", BM_SafeSave, small)->Unit(ms)->Iterations(10)->Repetitions(3);
  benchmark::RegisterBenchmark("safe_save/large", BM_SafeSave, large)->Unit(ms)->Iterations(3)->Repetitions(3);
  benchmark::RegisterBenchmark("copy_durable/large", BM_Copy, large, true)->Unit(ms)->Iterations(3)->Repetitions(3);
  benchmark::RegisterBenchmark("write_items/large", BM_WriteItems, large)->Unit(ms)->Iterations(3)->Repetitions(3);
  benchmark::RegisterBenchmark("copy/large", BM_Copy, large, false)->Unit(ms)->Iterations(3)->Repetitions(3);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double large_mb = FileSize(large) / 1e6;
  std::printf("\nDataset %s: %.1f MB, ten times the items of %s (%.1f MB, size ratio %.2f)\n", large.c_str(), large_mb,
              small.c_str(), FileSize(small) / 1e6,
              static_cast<double>(FileSize(large)) / static_cast<double>(FileSize(small)));
  std::printf("Best times per operation over the repetitions:\n");
  PrintRatio("load", reporter.Time("load/large"), reporter.Time("xmllint_stream/large"), "xmllint --stream --noout", 1);
  PrintRatio("safe save (fsync)", reporter.Time("safe_save/large"), reporter.Time("copy_durable/large"), "copy (fsync)",
             2);
  PrintRatio("write items (no fsync)", reporter.Time("write_items/large"), reporter.Time("copy/large"),
             "copy (no fsync)", 2);
  PrintRatio("load with a report", reporter.Time("load_reporting/large"), reporter.Time("load_markings/large"),
             "load counting markings", 1.05);
  PrintRatio("load, 10x items", reporter.Time("load/large"), reporter.Time("load/small"), "load, 1x items", 11);
  PrintRatio("safe save, 10x items", reporter.Time("safe_save/large"), reporter.Time("safe_save/small"),
             "safe save, 1x items", 11);
  const double peak_ratio = peak > 0 ? peak / (large_mb * 1e6) : -1;
  std::printf("%-34s %9.1f MB   %-26s %9.1f MB   ratio %5.2f  (target <= 3: %s)\n", "peak memory, load and save",
              peak / 1e6, "file size", large_mb, peak_ratio, peak_ratio >= 0 && peak_ratio <= 3 ? "met" : "MISSED");

  for (const char* name : {"saved.xml", "saved.xml.bak", "saved.xml.bk2", "copied.xml", "written.xml", "peak.xml",
                           "peak.xml.bak", "saved.xml.tmp"}) {
    std::remove((g_scratch_dir + "/" + name).c_str());
  }
  ::rmdir(g_scratch_dir.c_str());
  return 0;
}
