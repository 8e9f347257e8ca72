// `Rurirud-project changes`: what changed between two baselines, section by section.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/changes.h"
#include "baseline/reports.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/output_checks.h"
#include "project/report_file.h"
#include "project/subcommand.h"

namespace rurirud::project {

namespace {

// Compares two baselines and reports the differences as text on standard output and, on request,
// as CSV and HTML files. RunChanges settles the command line and the two file names first, then
// loads the old side and the new side, and compares them once their standards prove comparable.
// One Comparison feeds all the reports. The files are written before the text, so a file that
// cannot be written ends the run with no text report.
constexpr char kUsage[] =
    "usage: Rurirud-project changes [--html=FILE] [--csv=FILE] [--document=SRD,...] OLD NEW\n"
    "       Rurirud-project changes [OPTIONS] DIR\n"
    "\n"
    "Reports what changed between two baselines of a dataset, document by\n"
    "document and section by section: sections added, removed, moved or\n"
    "renumbered, retitled, with changed text, documents flags or applicability,\n"
    "and for each changed requirement, design or test item the items its trace\n"
    "blocks name and the items that name it.\n"
    "\n"
    "OLD and NEW are each a dataset file, a documents folder (the snapshot\n"
    "Sections.xml that its build left) or a snapshot file such as\n"
    "Sections.xml.bak. A documents folder alone compares the snapshot of its\n"
    "previous build (Sections.xml.bak) with that of its latest (Sections.xml).\n"
    "\n"
    "Options:\n"
    "  --html=FILE          also write the report as a page to FILE\n"
    "  --csv=FILE           also write one row per change to FILE\n"
    "  --document=SRD,...   report only these documents (their codes, comma-separated)\n"
    "\n"
    "Exit status: 0 when nothing changed, 1 when something did, 2 on trouble.\n";

// A difference takes status 1, so trouble needs a status of its own: a script can then tell
// "something changed" from "could not compare".
constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

// All three take a value, so ParseArguments refuses a bare "--html"; an empty "--html=" gets past
// it and is caught in RunChanges.
const std::vector<KnownOption> kOptions{{"--html", true}, {"--csv", true}, {"--document", true}};

std::string SiteStylesheetPath() { return ProgramDirectory() + "/publish/rurirud.css"; }

// A style sheet that cannot be opened gives an empty string, not an error, so the page is still
// written.
std::string ReadSiteStylesheet() {
  std::ifstream in(SiteStylesheetPath(), std::ios::binary);
  std::ostringstream css;
  css << in.rdbuf();
  return in ? css.str() : std::string();
}

// Drops the status Failure returns, because kFailure would read here as a difference found.
int Trouble(const std::string& message) {
  Failure(kChangesCommand, message);
  return kTrouble;
}

int RunChanges(const std::vector<std::string>& args) {
  const Subcommand& self = kChangesCommand;
  ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.empty() || parsed.operands.size() > 2) {
    return UsageMistake(self, "give two baselines, or one documents folder");
  }
  CompareOptions options;
  std::string mistake;
  if (!ReadDocumentCodes(parsed, options.documents, mistake)) return UsageMistake(self, mistake);
  for (const char* option : {"--html", "--csv"}) {
    if (parsed.Has(option) && parsed.Value(option)->empty()) {
      return UsageMistake(self, std::string(option) + " needs a file name");
    }
  }

  std::string old_given;
  std::string new_given;
  std::string old_file;
  std::string new_file;
  // A single folder stands for both sides: the names given are the same and only the files differ,
  // the previous build's snapshot being the first of the pair.
  if (parsed.operands.size() == 1) {
    old_given = new_given = parsed.operands[0];
    std::tie(old_file, new_file) = FolderSnapshots(parsed.operands[0]);
  } else {
    old_given = parsed.operands[0];
    new_given = parsed.operands[1];
    old_file = BaselineFile(old_given);
    new_file = BaselineFile(new_given);
  }
  std::vector<NamedFile> outputs;
  for (const char* option : {"--csv", "--html"}) {
    if (parsed.Has(option)) outputs.push_back({std::string("the ") + option + " file", *parsed.Value(option)});
  }
  // Must come before the loads and the writes: with "--csv=old.xml old.xml new.xml" the report
  // would otherwise replace the baseline it was made from. Zero lets the run go on; any other
  // value is the exit status.
  if (const int refused = RefuseOutputOverInput(self, outputs,
                                                {{"the old baseline", old_file},
                                                 {"the new baseline", new_file},
                                                 {"the site's style sheet", SiteStylesheetPath()}})) {
    return refused;
  }
  // Progress only on a terminal, as git shows it: scripts read the report.
  const bool progress = ::isatty(2) != 0;
  if (progress) std::cerr << "Loading " << old_file << "\n";
  // The framework templates tell DO-178B from DO-178C, as status tells them.
  FrameworkTemplates templates(ProgramDirectory());
  LoadOutcome old_side = LoadBaseline(old_given, old_file, &templates);
  // Printed before the test for a baseline, so that a failed load still shows what it noticed on
  // the way.
  PrintWarnings(self, old_side.warnings);
  if (!old_side.baseline) return Trouble(old_side.error);
  if (progress) std::cerr << "Loading " << new_file << "\n";
  LoadOutcome new_side = LoadBaseline(new_given, new_file, &templates);
  PrintWarnings(self, new_side.warnings);
  if (!new_side.baseline) return Trouble(new_side.error);
  const Standard* old_standard = old_side.baseline->standard;
  const Standard* new_standard = new_side.baseline->standard;
  // The standard is known only from a loaded baseline, so this test has to wait for both loads.
  if (!StandardsComparable(old_standard, new_standard)) {
    return Trouble(old_file + " is a " + StandardName(old_standard) + " dataset and " + new_file + " a " +
                   StandardName(new_standard) + " one: baselines of different standards are not compared");
  }

  // Each count leaves one entry out: 101 entries are announced as 100 items.
  if (progress) {
    std::cerr << "Comparing " << old_side.baseline->items.size() - 1 << " with " << new_side.baseline->items.size() - 1
              << " items\n";
  }
  const Comparison comparison = Compare(*old_side.baseline, *new_side.baseline, options);
  // The report is built in memory first, so the file's write begins only when all its bytes are
  // there.
  if (const std::optional<std::string> csv = parsed.Value("--csv")) {
    std::ostringstream bytes;
    WriteCsvReport(comparison, bytes);
    std::string error;
    if (!WriteReportFile(*csv, bytes.str(), error)) return Trouble(error);
  }
  if (const std::optional<std::string> html = parsed.Value("--html")) {
    std::ostringstream bytes;
    // In the published site's style when its style sheet lies beside the program.
    WriteHtmlReport(comparison, bytes, ReadSiteStylesheet());
    std::string error;
    if (!WriteReportFile(*html, bytes.str(), error)) return Trouble(error);
  }
  WriteTextReport(comparison, std::cout);
  // Flushed before the test because a full disk may show only when the buffer is written out;
  // without this, a lost report could still end with 0 or 1.
  std::cout.flush();
  if (!std::cout) return Trouble("cannot write the report to standard output");
  return comparison.Changed() ? kDifferent : kSame;
}

}  // namespace

const Subcommand kChangesCommand{"changes", "Show what changed between two baselines, section by section", kUsage,
                                 RunChanges};

}  // namespace rurirud::project
