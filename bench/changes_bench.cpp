// Comparing two baselines that differ in one item in a hundred, against the
// floor of loading both files with the dataset reader; and how the time
// grows with ten times the items (the matching must not be quadratic).
//
// Usage: changes_bench [benchmark flags] SMALL.xml LARGE.xml
// (LARGE with ten times the items of SMALL; see bench/run-changes.sh). The
// changed copy of each is made here: every hundredth item has its text
// edited, its title changed, a new sibling, its applicability changed or,
// for a leaf, is deleted, in turn; then it is saved beside a scratch copy.
// Then the same two measures on copies of one requirement that each carry
// the label [SR1] and trace it, every copy changed: each is a trace party of
// every other, and the comparison must still grow with the copies, not with
// their square.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/changes.h"
#include "baseline/reports.h"
#include "bench/bench_support.h"
#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"

namespace {

using rurirud::Baseline;
using rurirud::DataItem;

// Loads with the reader's growth lines kept off the benchmark's output.
int QuietLoad(const std::string& path, DataItem& root) {
  return rurirud::bench::Quietly([&] { return rurirud::LoadDataset(path, root, false); });
}

std::vector<DataItem*> PreOrder(DataItem& root) {
  std::vector<DataItem*> items;
  std::vector<DataItem*> stack;
  if (root.child != nullptr) stack.push_back(root.child);
  while (!stack.empty()) {
    DataItem* item = stack.back();
    stack.pop_back();
    items.push_back(item);
    if (item->next != nullptr) stack.push_back(item->next);
    if (item->child != nullptr) stack.push_back(item->child);
  }
  return items;
}

void Unlink(DataItem& item) {
  DataItem* parent = item.parent;
  if (parent->child == &item) {
    parent->child = item.next;
  } else {
    DataItem* before = parent->child;
    while (before->next != &item) before = before->next;
    before->next = item.next;
  }
  item.next = nullptr;
}

// Changes one item in a hundred of `source` and saves it as `target`.
bool MakeChangedCopy(const std::string& source, const std::string& target, long* changed) {
  rurirud::RootItem root;
  if (QuietLoad(source, root.item) != 0) return false;
  std::vector<DataItem*> items = PreOrder(root.item);
  *changed = 0;
  for (size_t i = 50; i < items.size(); i += 100) {
    DataItem& item = *items[i];
    switch ((i / 100) % 5) {
      case 0:
        item.text += "\nOne more line of text.";
        break;
      case 1:
        item.title += " revised";
        break;
      case 2: {
        DataItem* added = new DataItem;
        added->title = "Inserted item";
        added->type = "TBD";
        added->text = "A new item number " + std::to_string(i) + ".";
        added->documents = item.documents;
        added->parent = item.parent;
        added->next = item.next;
        item.next = added;
        break;
      }
      case 3:
        item.applicability[4] = item.applicability[4] == 0x11 ? 0x12 : 0x11;
        break;
      case 4:
        if (item.child != nullptr) {
          item.text += " Edited.";
        } else {
          Unlink(item);
          rurirud::FreeSubtree(&item);
          delete &item;
        }
        break;
    }
    ++*changed;
  }
  return rurirud::SafeSave(target, root.item) == 0;
}

struct Pair {
  std::string old_file;
  std::string new_file;
};

bool WriteCopies(const std::string& path, int copies, const char* wording) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fputs("<Sample_Project>\n <Software_Requirements HINT=\"\" SRD=\"YES\">The requirements.\n", file);
  for (int k = 0; k < copies; ++k) {
    std::fprintf(file,
                 "  <Alpha HINT=\"\" TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[SR1] The software shall %s."
                 "\n&lt;trace&gt;[SR1]&lt;/trace&gt;</Alpha>\n",
                 wording);
  }
  std::fputs(" </Software_Requirements>\n</Sample_Project>\n", file);
  return std::fclose(file) == 0;
}

// Both sides of a comparison of `copies` copies of one requirement.
bool MakeCopies(const Pair& pair, int copies) {
  return WriteCopies(pair.old_file, copies, "start") && WriteCopies(pair.new_file, copies, "start at once");
}

void BM_LoadBoth(benchmark::State& state, Pair pair) {
  rurirud::RootItem a;
  rurirud::RootItem b;
  for (auto _ : state) {
    state.PauseTiming();
    rurirud::FreeSubtree(&a.item);
    rurirud::FreeSubtree(&b.item);
    state.ResumeTiming();
    benchmark::DoNotOptimize(QuietLoad(pair.old_file, a.item));
    benchmark::DoNotOptimize(QuietLoad(pair.new_file, b.item));
  }
}

// Everything after the reader: numbering and laying out both sides,
// matching, the section changes and trace impact, and the text and CSV
// reports written to memory.
void BM_Compare(benchmark::State& state, Pair pair) {
  Baseline a;
  Baseline b;
  if (QuietLoad(pair.old_file, a.root.item) != 0 || QuietLoad(pair.new_file, b.root.item) != 0) {
    state.SkipWithError("cannot load");
    return;
  }
  size_t reported = 0;
  for (auto _ : state) {
    rurirud::PrepareBaseline(a);
    rurirud::PrepareBaseline(b);
    const rurirud::Comparison comparison = rurirud::Compare(a, b, {});
    std::ostringstream text;
    rurirud::WriteTextReport(comparison, text);
    std::ostringstream csv;
    rurirud::WriteCsvReport(comparison, csv);
    reported = text.str().size() + csv.str().size();
    benchmark::DoNotOptimize(reported);
  }
  state.counters["report_bytes"] = static_cast<double>(reported);
}

}  // namespace

using rurirud::bench::CollectingReporter;
using rurirud::bench::PrintRatio;

int main(int argc, char** argv) {
  rurirud::bench::SmallAndLarge datasets;
  if (const int trouble = rurirud::bench::ReadSmallAndLarge(argc, argv, "scratch-changes", datasets)) return trouble;
  const std::string& scratch = datasets.scratch;
  const Pair small{datasets.small, scratch + "/small-changed.xml"};
  const Pair large{datasets.large, scratch + "/large-changed.xml"};
  long small_changed = 0;
  long large_changed = 0;
  if (!MakeChangedCopy(small.old_file, small.new_file, &small_changed) ||
      !MakeChangedCopy(large.old_file, large.new_file, &large_changed)) {
    std::fprintf(stderr, "cannot make the changed copies in %s\n", scratch.c_str());
    return 1;
  }

  const Pair few_copies{scratch + "/copies-1000-old.xml", scratch + "/copies-1000-new.xml"};
  const Pair many_copies{scratch + "/copies-10000-old.xml", scratch + "/copies-10000-new.xml"};
  if (!MakeCopies(few_copies, 1000) || !MakeCopies(many_copies, 10000)) {
    std::fprintf(stderr, "cannot write the copies in %s\n", scratch.c_str());
    return 1;
  }

  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("load_both/small", BM_LoadBoth, small)->Unit(ms)->Iterations(5)->Repetitions(3);
  benchmark::RegisterBenchmark("compare/small", BM_Compare, small)->Unit(ms)->Iterations(5)->Repetitions(3);
  benchmark::RegisterBenchmark("load_both/large", BM_LoadBoth, large)->Unit(ms)->Iterations(2)->Repetitions(3);
  benchmark::RegisterBenchmark("compare/large", BM_Compare, large)->Unit(ms)->Iterations(2)->Repetitions(3);
  benchmark::RegisterBenchmark("compare/1000_copies", BM_Compare, few_copies)->Unit(ms)->Iterations(5)->Repetitions(3);
  benchmark::RegisterBenchmark("load_both/10000_copies", BM_LoadBoth, many_copies)
      ->Unit(ms)
      ->Iterations(2)
      ->Repetitions(3);
  benchmark::RegisterBenchmark("compare/10000_copies", BM_Compare, many_copies)
      ->Unit(ms)
      ->Iterations(2)
      ->Repetitions(3);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nChanged items: %ld of the small dataset, %ld of the large one (one in a hundred)\n", small_changed,
              large_changed);
  std::printf("Best times per operation over the repetitions:\n");
  PrintRatio("compare, large", reporter.Time("compare/large"), reporter.Time("load_both/large"), "loading both, large",
             2);
  PrintRatio("compare, 10x items", reporter.Time("compare/large"), reporter.Time("compare/small"), "compare, 1x items",
             11);
  // Every copy changed: its line, its text difference and two capped lists
  // of parties make a report some 13 times the input, which costs about 25
  // loads; every party of every copy would be 10 000 times the input.
  PrintRatio("compare, 10 000 copies", reporter.Time("compare/10000_copies"), reporter.Time("load_both/10000_copies"),
             "loading both, 10 000 copies", 40);
  // The 18 MB report of 10 000 copies no longer stays in the caches as the
  // 1.8 MB one of 1 000 does: some 12.5 where the square would give 100.
  PrintRatio("compare, 10x copies", reporter.Time("compare/10000_copies"), reporter.Time("compare/1000_copies"),
             "compare, 1 000 copies", 15);
  for (const Pair& pair : {small, large}) std::remove(pair.new_file.c_str());
  for (const Pair& pair : {few_copies, many_copies}) {
    std::remove(pair.old_file.c_str());
    std::remove(pair.new_file.c_str());
  }
  for (const char* suffix : {"/small-changed.xml.bak", "/large-changed.xml.bak"})
    std::remove((scratch + suffix).c_str());
  ::rmdir(scratch.c_str());
  return 0;
}
