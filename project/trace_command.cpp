// `Rurirud-project trace`: the trace matrices of a dataset with their coverage, and as CSV files.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "dataset/data_item.h"
#include "docgen/section_numbering.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/dataset_mode.h"
#include "project/output_checks.h"
#include "project/report_file.h"
#include "project/subcommand.h"
#include "trace/trace_graph.h"
#include "trace/trace_matrices.h"
#include "trace/trace_matrix_csv.h"

namespace rurirud::project {

namespace {

// Carries out the trace subcommand: it loads the dataset, numbers its sections, builds a
// TraceGraph over the item tree and derives the trace matrices from it. The summary always goes to
// standard output; the CSV files are written only when a folder is given. Graph and matrices are
// shared by both outputs, so the printed coverage and the files describe the same trace.
constexpr char kUsage[] =
    "usage: Rurirud-project trace [--csv=DIR] [--level=A|B|C|D] [--DO-254] DATASET.xml\n"
    "\n"
    "Prints the coverage of the trace of DATASET.xml, matrix by matrix, and the\n"
    "items that leave a gap: system requirements to high-level requirements,\n"
    "high-level to low-level requirements, low-level requirements to source files,\n"
    "requirements to test cases. The trace is that of the labels items carry\n"
    "(\"[SR1]\" beginning a line of a requirement's text, the identifier beginning a\n"
    "test case's title, such as TC-001) and the names their trace blocks list; a\n"
    "name no item carries is a system requirement when a high-level requirement\n"
    "lists it, a source file when a low-level requirement does. Only the items that\n"
    "stand in a document count.\n"
    "\n"
    "Options:\n"
    "  --csv=DIR         also write the matrices into DIR (made when missing), one\n"
    "                    CSV file each: trace-system-high.csv, trace-high-low.csv,\n"
    "                    trace-low-source.csv, trace-requirement-test.csv; one row\n"
    "                    per pair, \"(none)\" where a row has no partner\n"
    "  --level=A|B|C|D   count only the items needed at the level; at level D the\n"
    "                    low-level tiers are shown but not asked for\n"
    "  --DO-254          load and name as Rurirud --DO-254 does: hardware\n"
    "                    requirements (HRD), design elements (HDRD), test cases (HTPR)\n";

const std::vector<KnownOption> kOptions{{"--csv", true}, {"--level", true}, {"--DO-254"}};

// An item without a section number gets no leading blank. Section "3.1", name "HLR4" and title
// "Start" give: 3.1 HLR4 "Start". The title is converted because the dataset's text is Latin-1 and
// the output UTF-8.
std::string Cited(const TraceGraph& graph, int item, bool do254_mode) {
  const std::string section = TraceItemSection(graph, item, do254_mode);
  return (section.empty() ? "" : section + " ") + TraceItemName(graph, item) + " \"" +
         Latin1BytesToUtf8(graph.Item(item).title) + "\"";
}

std::string Summary(const TraceGraph& graph, const TraceMatrices& all, bool do254_mode) {
  std::string out;
  for (const TraceMatrix& matrix : all.matrices) {
    out += matrix.title + "\n";
    for (const TraceCoverage& coverage : matrix.coverage) {
      // A coverage that is not required is still printed with its figures and gaps, only marked as
      // not asked for.
      out += "  " + coverage.what + ": " + CoverageFigures(coverage) + (coverage.required ? "" : " (not asked for)") +
             "\n";
      for (int hole : coverage.holes) out += "    gap: " + Cited(graph, hole, do254_mode) + "\n";
    }
  }
  for (const BrokenTraceReference& broken : all.broken) {
    out += "reference to nothing: " + Cited(graph, broken.item, do254_mode) + " names " +
           std::string(graph.Name(broken.name)) + ", which no item carries\n";
  }
  return out;
}

int WriteCsvFiles(const Subcommand& self, const std::string& folder, const std::string& dataset_path,
                  const TraceGraph& graph, const TraceMatrices& all, bool do254_mode) {
  // Filled in the order of all.matrices, so that outputs[k] is the path of matrix k; the writing
  // loop below relies on this.
  std::vector<NamedFile> outputs;
  for (const TraceMatrix& matrix : all.matrices) outputs.push_back({"the --csv file", folder + "/" + matrix.file_name});
  // Checked before the folder is made, so a refusal leaves the disk as it was.
  if (const int refused = RefuseOutputOverInput(self, outputs, {{"the dataset", dataset_path}})) return refused;
  std::error_code ec;
  // A folder that already exists is no error, and with the error_code a failure is reported below
  // instead of thrown.
  std::filesystem::create_directories(folder, ec);
  if (ec) return Failure(self, "cannot create " + folder + ": " + ec.message());
  std::string error;
  for (size_t k = 0; k < all.matrices.size(); ++k) {
    if (!WriteReportFile(outputs[k].path, TraceMatrixCsv(graph, all.matrices[k], do254_mode), error)) {
      // Stops at the first failure; the matrices written before it stay in the folder.
      return Failure(self, error);
    }
  }
  return kSuccess;
}

int RunTrace(const std::vector<std::string>& args) {
  const Subcommand& self = kTraceCommand;
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give exactly one dataset");
  TraceMatrixOptions options;
  if (parsed.Has("--level")) {
    const std::string level = *parsed.Value("--level");
    // The size test comes first, so an empty value is turned down without looking at its first
    // letter.
    if (level.size() != 1 || level[0] < 'A' || level[0] > 'D') {
      return UsageMistake(self, "unknown level '" + level + "': give A, B, C or D");
    }
    options.level = level[0];
  }
  const std::string folder = parsed.Value("--csv").value_or("");
  // An empty folder name later means that no CSV files are wanted, so --csv= has to be refused
  // here or it would be silently ignored.
  if (parsed.Has("--csv") && folder.empty()) return UsageMistake(self, "--csv needs a folder");
  options.do254_mode = parsed.Has("--DO-254");
  const std::string& dataset_path = parsed.operands[0];

  RootItem root;
  // The dataset's own standard names the matrices, as check and publish read it.
  if (LoadInDatasetMode(self, {"trace", "Nothing was written."}, dataset_path, root.item, parsed.Has("--DO-254"),
                        options.do254_mode) != kSuccess) {
    return kUsageMistake;
  }
  // Done before the summary and the CSV files are made, as they cite items by section.
  NumberSections(root.item);
  int status = kSuccess;
  {
    // The graph is built over the tree under root.item, so the block ends its life before that
    // tree is given up below.
    const TraceGraph graph(root.item);
    options.published.assign(graph.ItemCount(), 0);
    // The loop starts at 1, so entry 0 keeps its 0 and is not published. For the others a negative
    // HomeDocument means that the item stands in no document, which keeps it out of the count.
    for (size_t i = 1; i < graph.ItemCount(); ++i) options.published[i] = HomeDocument(graph, static_cast<int>(i)) >= 0;
    const TraceMatrices all = BuildTraceMatrices(graph, options);
    std::cout << Summary(graph, all, options.do254_mode);
    // Pushes the summary out before any CSV message, and lets a failed write show in the stream's
    // state for the check at the end.
    std::cout.flush();
    if (!folder.empty()) status = WriteCsvFiles(self, folder, dataset_path, graph, all, options.do254_mode);
  }
  // The process ends now: freeing a large tree would cost as much as loading it.
  LeaveSubtreeToExit(root.item);
  // Tested after the CSV files are written, so they are still made when standard output fails, but
  // the command then reports failure whatever status they gave.
  if (!std::cout) return Failure(self, "cannot write the summary to standard output");
  return status;
}

}  // namespace

const Subcommand kTraceCommand{"trace", "Show the trace matrices' coverage and write them as CSV", kUsage, RunTrace};

}  // namespace rurirud::project
