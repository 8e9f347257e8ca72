// Builds the trace graph of a generated 100 000-item dataset in which every
// item is traceable and traces to the one before, and sets the time against
// loading the same file in the same run; also times the check's rules.
//
// Usage: trace_bench [benchmark flags] DATASET.xml (see bench/run-trace.sh).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "check/check_rules.h"
#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "trace/trace_graph.h"

namespace {

using rurirud::RootItem;

void Load(const std::string& path, RootItem& root) {
  if (rurirud::bench::Quietly([&] { return rurirud::LoadDataset(path, root.item, false); }) != 0) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    std::exit(1);
  }
}

void BM_Load(benchmark::State& state, std::string path) {
  RootItem root;
  Load(path, root);  // the text buffer takes its final size, the file is cached
  for (auto _ : state) {
    state.PauseTiming();
    rurirud::FreeSubtree(&root.item);
    state.ResumeTiming();
    benchmark::DoNotOptimize(rurirud::LoadDataset(path, root.item, false));
  }
}

void BM_Graph(benchmark::State& state, std::string path) {
  RootItem root;
  Load(path, root);
  for (auto _ : state) {
    const rurirud::TraceGraph graph(root.item);
    benchmark::DoNotOptimize(graph.NameCount());
  }
}

void BM_Rules(benchmark::State& state, std::string path) {
  RootItem root;
  Load(path, root);
  const rurirud::CheckedDataset dataset(root.item, false);
  for (auto _ : state) benchmark::DoNotOptimize(rurirud::CheckDataset(dataset, rurirud::CheckOptions()).size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: trace_bench [benchmark flags] DATASET.xml\n");
    return 2;
  }
  const std::string dataset = argv[1];
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("load", BM_Load, dataset)->Unit(ms)->Iterations(3)->Repetitions(5);
  benchmark::RegisterBenchmark("trace_graph", BM_Graph, dataset)->Unit(ms)->Iterations(3)->Repetitions(5);
  benchmark::RegisterBenchmark("check_rules", BM_Rules, dataset)->Unit(ms)->Iterations(3)->Repetitions(3);
  rurirud::bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nBest times per operation over the repetitions (%s):\n", dataset.c_str());
  rurirud::bench::PrintRatio("trace graph", reporter.Time("trace_graph"), reporter.Time("load"), "load", 0.3);
  rurirud::bench::PrintRatio("check rules (graph built)", reporter.Time("check_rules"), reporter.Time("load"), "load",
                             0.3);
  return 0;
}
