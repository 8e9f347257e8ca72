// Opens the real editor on generated datasets of two sizes and makes
// selections with commits, under the display given by DISPLAY (Xvfb in
// bench/run-editor.sh). Prints the times and how they grow with ten times
// the items: opening may grow with the items, a selection must not.
//
// Usage: editor_gui_bench [benchmark flags] SMALL.xml LARGE.xml
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "bench/bench_support.h"
#include "dataset/dataset_reader.h"
#include "editor/rules/item_rules_logic.h"
#include "editor/xml_editor_dialog.h"
#include "startup/app_context.h"

namespace {

using Clock = std::chrono::steady_clock;
using rurirud::AppContext;
using rurirud::DataItem;

constexpr int kSelections = 300;

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Answers every question with its default; the benchmark asks none.
class SilentDialogs : public rurirud::Dialogs {
 public:
  rurirud::Answer Message(const std::string&, const std::string&, rurirud::MessageStyle) override {
    return rurirud::Answer::Ok;
  }
  std::optional<std::string> OpenFile(const rurirud::FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const rurirud::FileDialogSpec&) override { return std::nullopt; }
  std::optional<long> Number(const rurirud::NumberDialogSpec&) override { return std::nullopt; }
  std::optional<int> SingleChoice(const rurirud::ChoiceDialogSpec&) override { return std::nullopt; }
};

void Pump() {
  wxTheApp->ProcessPendingEvents();
  while (wxTheApp->Pending()) wxTheApp->Dispatch();
  wxYield();
}

struct Loaded {
  std::unique_ptr<AppContext> context;
  std::vector<DataItem*> items;  // reading order, root excluded
};

std::map<std::string, Loaded> g_loaded;
SilentDialogs g_dialogs;
std::map<std::string, double> g_seconds;  // result name -> seconds per operation

Loaded& Load(const std::string& path) {
  Loaded& loaded = g_loaded[path];
  if (loaded.context) return loaded;
  loaded.context = std::make_unique<AppContext>();
  AppContext& context = *loaded.context;
  int code = 0;
  rurirud::bench::Quietly([&]() { code = rurirud::LoadDataset(path, context.dataset.root.item, false); });
  if (code != 0) {
    std::fprintf(stderr, "cannot load %s (%d)\n", path.c_str(), code);
    std::exit(1);
  }
  context.dataset.path = path;
  context.dataset_loaded = true;
  context.dialogs = &g_dialogs;
  for (DataItem* q = context.dataset.root.item.child; q != nullptr; q = rurirud::NextInReadingOrder(q))
    loaded.items.push_back(q);
  return loaded;
}

std::unique_ptr<rurirud::XmlEditorDialogClass> OpenOn(AppContext& context) {
  std::unique_ptr<rurirud::XmlEditorDialogClass> editor;
  rurirud::bench::Quietly([&]() { editor = rurirud::BuildEditor(nullptr, context); });
  editor->Show();
  Pump();
  return editor;
}

void BM_OpenEditor(benchmark::State& state, std::string path, std::string key) {
  Loaded& loaded = Load(path);
  double total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto editor = OpenOn(*loaded.context);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    state.PauseTiming();
    editor.reset();
    Pump();
    state.ResumeTiming();
  }
  g_seconds["open " + key] = total / static_cast<double>(state.iterations());
  state.counters["items"] = static_cast<double>(loaded.items.size());
}

// 300 selections spread over the whole dataset, each after a change of the
// shown text, so that every selection commits a changed item.
void BM_SelectAndCommit(benchmark::State& state, std::string path, std::string key) {
  Loaded& loaded = Load(path);
  auto editor = OpenOn(*loaded.context);
  const std::size_t n = loaded.items.size();
  double total = 0;
  double worst = 0;
  double handler_total = 0;
  long selections = 0;
  for (auto _ : state) {
    double batch = 0;
    for (int i = 0; i < kSelections; ++i) {
      DataItem* item = loaded.items[(static_cast<std::size_t>(i) * 7919u * 13u) % n];
      if (item->tree_entry == nullptr) continue;
      editor->item_text()->AppendText("x");
      const auto start = Clock::now();
      editor->tree()->SelectItem(wxTreeItemId(item->tree_entry));  // commit and show, synchronously
      const auto handled = Clock::now();
      Pump();  // the toolkit draws what changed
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      handler_total += std::chrono::duration<double>(handled - start).count();
      batch += seconds;
      worst = std::max(worst, seconds);
      ++selections;
    }
    state.SetIterationTime(batch);
    total += batch;
  }
  g_seconds["select " + key] = total / static_cast<double>(selections);
  g_seconds["worst select " + key] = worst;
  g_seconds["handler " + key] = handler_total / static_cast<double>(selections);
  state.counters["per_selection_ms"] = 1000.0 * total / static_cast<double>(selections);
  state.counters["worst_ms"] = 1000.0 * worst;
  editor.reset();
  Pump();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s [benchmark flags] SMALL.xml LARGE.xml\n", argv[0]);
    return 2;
  }
  const std::string small = argv[1];
  const std::string large = argv[2];
  int wx_argc = 1;
  char* wx_argv[] = {argv[0], nullptr};
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(wx_argc, wx_argv)) {
    std::fprintf(stderr, "cannot initialise the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  delete wxLog::SetActiveTarget(new wxLogStderr);

  benchmark::RegisterBenchmark("OpenEditor/small", BM_OpenEditor, small, "small")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("OpenEditor/large", BM_OpenEditor, large, "large")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RegisterBenchmark("SelectAndCommit300/small", BM_SelectAndCommit, small, "small")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("SelectAndCommit300/large", BM_SelectAndCommit, large, "large")
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();

  const double open_ratio = g_seconds["open large"] / g_seconds["open small"];
  const double select_ratio = g_seconds["select large"] / g_seconds["select small"];
  const double select_large_ms = 1000.0 * g_seconds["select large"];
  std::printf("\nEditor on %zu and %zu items:\n", g_loaded[small].items.size(), g_loaded[large].items.size());
  std::printf("  open:               %8.1f ms and %8.1f ms, ratio %.2f (target <= 11)\n",
              1000.0 * g_seconds["open small"], 1000.0 * g_seconds["open large"], open_ratio);
  std::printf("  selection + commit: %8.2f ms and %8.2f ms, ratio %.2f (target about 1)\n",
              1000.0 * g_seconds["select small"], select_large_ms, select_ratio);
  std::printf(
      "  of which the handler (commit, tree colours, showing the item): %.2f ms and %.2f ms,\n"
      "  the rest is the toolkit drawing the dialog\n",
      1000.0 * g_seconds["handler small"], 1000.0 * g_seconds["handler large"]);
  std::printf("  slowest selection:  %8.2f ms and %8.2f ms\n", 1000.0 * g_seconds["worst select small"],
              1000.0 * g_seconds["worst select large"]);
  std::printf("  one selection + commit at the large size: %.2f ms (target < 50 ms): %s\n", select_large_ms,
              select_large_ms < 50.0 ? "met" : "NOT met");
  std::printf("  opening ratio: %s\n", open_ratio <= 11.0 ? "met" : "NOT met");

  g_loaded.clear();
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}
