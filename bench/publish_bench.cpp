// Publishing benchmark: the HTML site of a 10 000-item dataset against
// xsltproc with the same stylesheet and parameters over the same documents
// one after another, and the PDF files of the DO-178B example against fop
// run per document one after another; peak memory of each.
//   publish_bench DATASET-10000.xml EXAMPLE.xml SCRATCH_PARENT
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include "bench/bench_support.h"
#include "publish/publisher.h"

extern char** environ;

namespace {

using rurirud::bench::CollectingReporter;
using rurirud::bench::PrintRatio;
namespace fs = std::filesystem;

std::string g_large_dataset;
std::string g_example;
std::string g_scratch;
std::string g_resources = std::string(RURIRUD_BIN_DIR) + "/publish";

struct Inputs {
  std::vector<std::string> pages;  // prepared DocBook of each HTML page
  std::vector<std::string> fo;     // FO of each PDF
};
Inputs g_inputs;
long g_floor_html_peak = 0;
long g_floor_pdf_peak = 0;

rurirud::publish::PublishRequest Request(const std::string& dataset, bool html, bool pdf, const std::string& out) {
  rurirud::publish::PublishRequest request;
  request.dataset_path = dataset;
  request.output_directory = out;
  request.html = html;
  request.pdf = pdf;
  request.resource_directory = g_resources;
  return request;
}

int PublishQuietly(const rurirud::publish::PublishRequest& request) {
  std::ostringstream progress;
  return rurirud::publish::Publish(request, progress).status;
}

// Runs a program and waits; gives its peak memory in bytes, or -1 when it failed.
long RunMeasured(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  struct rusage usage;
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss * 1024L;
}

void BM_PublishHtml(benchmark::State& state) {
  for (auto _ : state) {
    const std::string out = g_scratch + "/ours-html";
    if (PublishQuietly(Request(g_large_dataset, true, false, out)) != 0) state.SkipWithError("publishing failed");
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
}

void BM_XsltprocHtml(benchmark::State& state) {
  for (auto _ : state) {
    long peak = 0;
    for (const std::string& page : g_inputs.pages) {
      const long used = RunMeasured({"xsltproc", "--nonet", "--stringparam", "rurirud.index.href", "index.html",
                                     "-o", g_scratch + "/xsltproc.html", g_resources + "/html.xsl", page});
      if (used < 0) state.SkipWithError(("xsltproc failed on " + page).c_str());
      peak = std::max(peak, used);
    }
    g_floor_html_peak = peak;
  }
}

void BM_PublishPdf(benchmark::State& state) {
  for (auto _ : state) {
    const std::string out = g_scratch + "/ours-pdf";
    if (PublishQuietly(Request(g_example, false, true, out)) != 0) state.SkipWithError("publishing failed");
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
}

void BM_FopPdf(benchmark::State& state) {
  for (auto _ : state) {
    long peak = 0;
    for (const std::string& fo : g_inputs.fo) {
      const long used = RunMeasured({"fop", "-q", "-fo", fo, "-pdf", g_scratch + "/fop.pdf"});
      if (used < 0) state.SkipWithError(("fop failed on " + fo).c_str());
      peak = std::max(peak, used);
    }
    g_floor_pdf_peak = peak;
  }
}

BENCHMARK(BM_PublishHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_XsltprocHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);
BENCHMARK(BM_PublishPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);
BENCHMARK(BM_FopPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);

// The documents both sides render: kept by one publication of each input.
bool PrepareInputs() {
  for (const auto& [dataset, html] : {std::pair{g_large_dataset, true}, std::pair{g_example, false}}) {
    rurirud::publish::PublishRequest request = Request(dataset, html, !html, g_scratch + "/inputs-" + (html ? "html" : "pdf"));
    request.keep_work = true;
    if (PublishQuietly(request) != 0) return false;
    for (const auto& entry : fs::directory_iterator(request.output_directory + "/.work")) {
      const std::string name = entry.path().filename();
      if (html && name.size() > 9 && name.compare(name.size() - 9, 9, ".html.xml") == 0) g_inputs.pages.push_back(entry.path());
      if (!html && entry.path().extension() == ".fo") g_inputs.fo.push_back(entry.path());
    }
  }
  return !g_inputs.pages.empty() && !g_inputs.fo.empty();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 4) {
    std::cerr << "usage: publish_bench DATASET-10000.xml EXAMPLE.xml SCRATCH_PARENT\n";
    return 2;
  }
  g_large_dataset = argv[1];
  g_example = argv[2];
  g_scratch = rurirud::bench::MakeScratchDirectoryBeside(std::string(argv[3]) + "/x", "publish-bench");
  if (g_scratch.empty() || !PrepareInputs()) {
    std::cerr << "publish_bench: cannot prepare the inputs (see " << g_scratch << ")\n";
    return 1;
  }
  std::cout << "cores: " << std::thread::hardware_concurrency() << ", pages: " << g_inputs.pages.size()
            << ", PDF files: " << g_inputs.fo.size() << "\n";
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const long html_peak = rurirud::bench::PeakMemoryOfChild(
      [] { return PublishQuietly(Request(g_large_dataset, true, false, g_scratch + "/peak-html")); });
  const long pdf_peak = rurirud::bench::PeakMemoryOfChild(
      [] { return PublishQuietly(Request(g_example, false, true, g_scratch + "/peak-pdf")); });
  std::printf("\n");
  PrintRatio("HTML site, 10 000 items", reporter.Time("BM_PublishHtml"), reporter.Time("BM_XsltprocHtml"),
             "xsltproc per document", 0.5);
  PrintRatio("PDF, DO-178B example", reporter.Time("BM_PublishPdf"), reporter.Time("BM_FopPdf"), "fop per document",
             0.7);
  std::printf("peak memory: HTML %.0f MB (xsltproc %.0f MB); PDF %.0f MB, the largest of us and one FOP at a time"
              " (fop %.0f MB; up to 4 FOP run at once)\n",
              html_peak / 1e6, g_floor_html_peak / 1e6, pdf_peak / 1e6, g_floor_pdf_peak / 1e6);
  fs::remove_all(g_scratch);
  return 0;
}
