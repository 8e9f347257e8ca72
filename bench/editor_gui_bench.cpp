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
constexpr int kRounds = 3;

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

// Pumps the events, then paints at once whatever is still waiting for the
// toolkit's next frame and waits until the display server has drawn it all.
void PumpUntilDrawn(wxWindow& window) {
  Pump();
  window.Update();  // paints what is invalid
  window.Update();  // its first step waits for the server to finish the drawing above
}

// Times the paint events of one window (the item tree is drawn by the
// toolkit's generic code, the other controls natively).
class PaintTimer : public wxEvtHandler {
 public:
  bool ProcessEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_PAINT) return wxEvtHandler::ProcessEvent(event);
    const auto start = std::chrono::steady_clock::now();
    const bool done = wxEvtHandler::ProcessEvent(event);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++paints;
    return done;
  }
  double seconds = 0;
  long paints = 0;
};

struct Loaded {
  std::unique_ptr<AppContext> context;
  std::vector<DataItem*> items;  // reading order, root excluded
};

std::map<std::string, Loaded> g_loaded;
SilentDialogs g_dialogs;
std::map<std::string, double> g_seconds;  // result name -> seconds per opening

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

// What the selections at one size took, over all rounds.
struct SelectionTimes {
  std::vector<double> seconds;  // one per selection
  double handler = 0;           // the selection handling itself
  double tree_paint = 0;        // painting the item tree
  long tree_paints = 0;
};
std::map<std::string, SelectionTimes> g_selections;  // by size

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Selections `first` to `first + count - 1` of 300 spread over the whole
// dataset, each after a change of the shown text, so that every selection
// commits a changed item. Each is timed until the display has drawn what it
// changed. The sizes take turns by rounds, so that both meet the same load
// of the machine.
void BM_SelectAndCommit(benchmark::State& state, std::string path, std::string key, int first, int count) {
  Loaded& loaded = Load(path);
  auto editor = OpenOn(*loaded.context);
  const std::size_t n = loaded.items.size();
  SelectionTimes& times = g_selections[key];
  auto* tree_paint = new PaintTimer;
  editor->tree()->PushEventHandler(tree_paint);
  for (auto _ : state) {
    double batch = 0;
    for (int i = first; i < first + count; ++i) {
      DataItem* item = loaded.items[(static_cast<std::size_t>(i) * 7919u * 13u) % n];
      if (item->tree_entry == nullptr) continue;
      editor->item_text()->AppendText("x");
      const auto start = Clock::now();
      editor->tree()->SelectItem(wxTreeItemId(item->tree_entry));  // commit and show, synchronously
      const auto handled = Clock::now();
      PumpUntilDrawn(*editor);  // the toolkit draws what changed
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      times.handler += std::chrono::duration<double>(handled - start).count();
      times.seconds.push_back(seconds);
      batch += seconds;
    }
    state.SetIterationTime(batch);
  }
  times.tree_paint += tree_paint->seconds;
  times.tree_paints += tree_paint->paints;
  state.counters["per_selection_ms"] = 1000.0 * Mean(times.seconds);
  editor->tree()->PopEventHandler(true);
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
  for (int round = 0; round < kRounds; ++round) {
    const int first = round * kSelections / kRounds;
    const int count = (round + 1) * kSelections / kRounds - first;
    for (const auto& [key, path] : {std::pair<const char*, std::string>{"small", small}, {"large", large}}) {
      const std::string name = std::string("SelectAndCommit/") + key + "/round" + std::to_string(round + 1);
      benchmark::RegisterBenchmark(name.c_str(), BM_SelectAndCommit, path, key, first, count)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
  benchmark::RunSpecifiedBenchmarks();

  const double open_ratio = g_seconds["open large"] / g_seconds["open small"];
  const SelectionTimes& at_small = g_selections["small"];
  const SelectionTimes& at_large = g_selections["large"];
  const auto per_selection_ms = [](const SelectionTimes& t, double seconds) {
    return t.seconds.empty() ? 0.0 : 1000.0 * seconds / static_cast<double>(t.seconds.size());
  };
  const double small_ms = 1000.0 * Mean(at_small.seconds);
  const double large_ms = 1000.0 * Mean(at_large.seconds);
  const double select_ratio = small_ms > 0 ? large_ms / small_ms : -1;
  std::printf("\nEditor on %zu and %zu items:\n", g_loaded[small].items.size(), g_loaded[large].items.size());
  std::printf("  open:               %8.1f ms and %8.1f ms, ratio %.2f (target <= 11)\n",
              1000.0 * g_seconds["open small"], 1000.0 * g_seconds["open large"], open_ratio);
  std::printf("  selection + commit until drawn, mean of %zu and %zu:\n", at_small.seconds.size(),
              at_large.seconds.size());
  std::printf("                      %8.2f ms and %8.2f ms, ratio %.2f\n", small_ms, large_ms, select_ratio);
  std::printf("  median selection:   %8.2f ms and %8.2f ms\n", 1000.0 * Median(at_small.seconds),
              1000.0 * Median(at_large.seconds));
  std::printf(
      "  slowest selection:  %8.2f ms and %8.2f ms\n",
      at_small.seconds.empty() ? 0.0 : 1000.0 * *std::max_element(at_small.seconds.begin(), at_small.seconds.end()),
      at_large.seconds.empty() ? 0.0 : 1000.0 * *std::max_element(at_large.seconds.begin(), at_large.seconds.end()));
  std::printf("  of which the handler (commit, tree colours, showing the item): %.2f ms and %.2f ms,\n",
              per_selection_ms(at_small, at_small.handler), per_selection_ms(at_large, at_large.handler));
  std::printf("  painting the item tree: %.2f ms and %.2f ms (%.2f and %.2f paints per selection),\n",
              per_selection_ms(at_small, at_small.tree_paint), per_selection_ms(at_large, at_large.tree_paint),
              per_selection_ms(at_small, static_cast<double>(at_small.tree_paints)) / 1000.0,
              per_selection_ms(at_large, static_cast<double>(at_large.tree_paints)) / 1000.0);
  std::printf("  the rest is the toolkit drawing the other controls and the display server\n");
  std::printf("  selection + commit at the large size: %.2f ms (target <= 40 ms): %s\n", large_ms,
              large_ms > 0 && large_ms <= 40.0 ? "met" : "NOT met");
  std::printf("  large / small: %.2f (target <= 1.5): %s\n", select_ratio,
              select_ratio >= 0 && select_ratio <= 1.5 ? "met" : "NOT met");
  std::printf("  opening ratio: %s\n", open_ratio <= 11.0 ? "met" : "NOT met");

  g_loaded.clear();
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}
