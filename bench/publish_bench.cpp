// Publishing benchmark: the HTML site of a 10 000-item dataset against
// xsltproc with the same stylesheet and parameters over the same documents
// one after another, and the PDF files of the DO-178B example against fop
// run per document one after another; peak memory of each, and of the HTML
// site of the 100 000-item dataset beside the same folder against its size.
//   publish_bench DATASET-10000.xml EXAMPLE.xml SCRATCH_PARENT
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "bench/bench_support.h"
#include "publish/publisher.h"

// Run passes this to posix_spawnp, so the spawned tools get this benchmark's own environment.
extern char** environ;

namespace {

using rurirud::bench::CollectingReporter;
using rurirud::bench::PrintRatio;
namespace fs = std::filesystem;

// Benchmark functions receive only a State, so the paths reach them through these globals. main
// sets them before PrepareInputs and before the benchmarks run.
std::string g_large_dataset;
std::string g_example;
std::string g_scratch;
std::string g_resources = std::string(RURIRUD_BIN_DIR) + "/publish";

struct Inputs {
  std::vector<std::string> pages;  // prepared DocBook of each HTML page
  std::vector<std::string> fo;     // FO of each PDF
};
// PrepareInputs fills both lists once, before anything is timed; afterwards they are only read, so
// each repetition renders the same documents.
Inputs g_inputs;

// Every page is written to the same output file, each run replacing the last, so two of these
// commands must not run at once.
std::vector<std::string> XsltprocCommand(const std::string& page) {
  return {"xsltproc",
          "--nonet",
          "--stringparam",
          "rurirud.index.href",
          "index.html",
          "-o",
          g_scratch + "/xsltproc.html",
          g_resources + "/html.xsl",
          page};
}

std::vector<std::string> FopCommand(const std::string& fo) {
  return {"fop", "-q", "-fo", fo, "-pdf", g_scratch + "/fop.pdf"};
}

// Runs the real program instead of calling Publish in this process, because PeakMemoryOf needs a
// process of its own to measure.
std::vector<std::string> PublishCommand(const std::string& dataset, const std::string& format, const std::string& out) {
  return {std::string(RURIRUD_BIN_DIR) + "/Rurirud-project", "publish", format, "--output=" + out, dataset};
}

rurirud::publish::PublishRequest Request(const std::string& dataset, bool html, bool pdf, const std::string& out) {
  rurirud::publish::PublishRequest request;
  request.dataset_path = dataset;
  request.output_directory = out;
  request.html = html;
  request.pdf = pdf;
  request.resource_directory = g_resources;
  return request;
}

// The progress text goes into a string that is thrown away, so terminal output does not count in
// the timings. The callers take 0 as success.
int PublishQuietly(const rurirud::publish::PublishRequest& request) {
  std::ostringstream progress;
  return rurirud::publish::Publish(request, progress).status;
}

// Runs a program and waits; true when it succeeded.
bool Run(const std::vector<std::string>& argv) {
  // posix_spawnp wants a null-terminated array of non-const pointers. They point into the strings
  // of argv, which outlive the call.
  std::vector<char*> args;
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output and error text of the tools are dropped, so that they neither mix with the report nor
  // cost terminal time. Only the exit status tells of a failure.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  // The p variant searches PATH, which lets the commands name xsltproc and fop without a
  // directory. A failure comes back as the return value.
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // A child ended by a signal has no exit status and counts as failed, as does any status but 0.
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Peak resident memory in bytes of the largest process of a run of `argv`,
// measured by GNU time in a process of its own (a child of this benchmark
// would count the benchmark's own memory); -1 when it cannot be measured.
long PeakMemoryOf(const std::vector<std::string>& argv) {
  // Reused by each measurement: GNU time overwrites the file given with -o. It also exits with the
  // status of the command it ran, so a failed command makes Run fail too.
  const std::string report = g_scratch + "/peak.txt";
  std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report};
  timed.insert(timed.end(), argv.begin(), argv.end());
  if (!Run(timed)) return -1;
  std::ifstream in(report);
  // Stays -1 when the report cannot be opened or is empty, as the read then leaves the variable
  // alone.
  long kilobytes = -1;
  in >> kilobytes;
  // GNU time gives %M in kilobytes: 2048 becomes 2097152 bytes.
  return kilobytes < 0 ? -1 : kilobytes * 1024L;
}

void BM_PublishHtml(benchmark::State& state) {
  for (auto _ : state) {
    const std::string out = g_scratch + "/ours-html";
    if (PublishQuietly(Request(g_large_dataset, true, false, out)) != 0) state.SkipWithError("publishing failed");
    // Removing the site is kept out of the measured time, and the next repetition starts without
    // the output directory.
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
}

// One iteration starts a new process for each page and waits for it before the next, so process
// start-up is part of the time.
void BM_XsltprocHtml(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& page : g_inputs.pages) {
      if (!Run(XsltprocCommand(page))) state.SkipWithError(("xsltproc failed on " + page).c_str());
    }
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
    for (const std::string& fo : g_inputs.fo) {
      if (!Run(FopCommand(fo))) state.SkipWithError(("fop failed on " + fo).c_str());
    }
  }
}

// One iteration is already a whole publication, so only repetitions are added. Real time is used
// because the processor time of this thread leaves out the work of child processes. main looks the
// results up by these function names.
BENCHMARK(BM_PublishHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_XsltprocHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);
BENCHMARK(BM_PublishPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(2);
BENCHMARK(BM_FopPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);

// The documents both sides render: kept by one publication of each input.
bool PrepareInputs() {
  // The flag picks the format: the large dataset is published as HTML only, the example as PDF
  // only.
  for (const auto& [dataset, html] : {std::pair{g_large_dataset, true}, std::pair{g_example, false}}) {
    rurirud::publish::PublishRequest request =
        Request(dataset, html, !html, g_scratch + "/inputs-" + (html ? "html" : "pdf"));
    // Keeps the intermediate files, which are read from the .work directory below and rendered
    // again by the other tools.
    request.keep_work = true;
    if (PublishQuietly(request) != 0) return false;
    for (const auto& entry : fs::directory_iterator(request.output_directory + "/.work")) {
      // The suffix .html.xml has 9 characters, so a.html.xml with 10 is taken and a file named
      // only .html.xml is not.
      const std::string name = entry.path().filename();
      if (html && name.size() > 9 && name.compare(name.size() - 9, 9, ".html.xml") == 0)
        g_inputs.pages.push_back(entry.path());
      if (!html && entry.path().extension() == ".fo") g_inputs.fo.push_back(entry.path());
    }
  }
  // With an empty list the loops over the other tools would time nothing, so that counts as a
  // failure.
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

  // Peak memory: our program, and the largest document for each tool.
  const long html_peak = PeakMemoryOf(PublishCommand(g_large_dataset, "--html", g_scratch + "/peak-html"));
  const long pdf_peak = PeakMemoryOf(PublishCommand(g_example, "--pdf", g_scratch + "/peak-pdf"));
  long xsltproc_peak = -1, fop_peak = -1;
  for (const std::string& page : g_inputs.pages)
    xsltproc_peak = std::max(xsltproc_peak, PeakMemoryOf(XsltprocCommand(page)));
  for (const std::string& fo : g_inputs.fo) fop_peak = std::max(fop_peak, PeakMemoryOf(FopCommand(fo)));
  std::printf("\n");
  PrintRatio("HTML site, 10 000 items", reporter.Time("BM_PublishHtml"), reporter.Time("BM_XsltprocHtml"),
             "xsltproc per document", 0.5);
  PrintRatio("PDF, DO-178B example", reporter.Time("BM_PublishPdf"), reporter.Time("BM_FopPdf"), "fop per document",
             0.7);
  std::printf(
      "peak memory (largest process): HTML publish %.0f MB, xsltproc %.0f MB; PDF publish %.0f MB "
      "(itself or one FOP; up to 4 FOP run at once), fop %.0f MB\n",
      html_peak / 1e6, xsltproc_peak / 1e6, pdf_peak / 1e6, fop_peak / 1e6);
  // The whole publish of the 100 000-item dataset against the dataset's own size.
  const std::string large = std::string(argv[3]) + "/dataset-100000.xml";
  std::error_code ec;
  const double large_size = static_cast<double>(fs::file_size(large, ec));
  const long large_peak = ec ? -1 : PeakMemoryOf(PublishCommand(large, "--html", g_scratch + "/peak-100000"));
  const double large_ratio = large_peak > 0 && large_size > 0 ? large_peak / large_size : -1;
  std::printf("peak memory, HTML site of 100 000 items: %.0f MB for a %.0f MB dataset, ratio %.2f (target <= 4: %s)\n",
              large_peak / 1e6, large_size / 1e6, large_ratio, large_ratio >= 0 && large_ratio <= 4 ? "met" : "MISSED");
  fs::remove_all(g_scratch);
  return 0;
}
