// `Rurirud-project status`: the objectives a dataset addresses at an assurance level, and its compliance matrix.
#include <iostream>
#include <string>
#include <vector>

#include "objectives/compliance_writers.h"
#include "objectives/matrix_header.h"
#include "objectives/objective_coverage.h"
#include "objectives/objective_table.h"
#include "objectives/status_run.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/output_checks.h"
#include "project/report_file.h"
#include "project/subcommand.h"

namespace rurirud::project {

namespace {

// Carries out the status subcommand: it checks the arguments, has RunStatus fill one StatusRun
// with the dataset, its framework and the compliance report, then writes the CSV and DocBook
// matrices and prints the summary from that same run. Wrong arguments are turned down before the
// dataset is loaded, and outputs that would overwrite an input before the first file is written.
// The two --fail options act last, so they change the exit status but not what was written.
constexpr char kUsage[] =
    "usage: Rurirud-project status --level=A|B|C|D [--csv=FILE] [--docbook=FILE]\n"
    "                              [--fail-on-missing] [--fail-unless-met]\n"
    "                              [--standard=NAME | --DO-254]\n"
    "                              DATASET.xml\n"
    "\n"
    "Prints how many objectives of the framework apply at the level, how many of\n"
    "them the dataset addresses (an item that carries the objective has text of\n"
    "its own), how many are still placeholders (TBD) and how many are missing (no\n"
    "item at the level carries them), and per document the sections written and\n"
    "still TBD. Per objective it tells the evidence: planned (only plans that carry\n"
    "it say something), procedures written, met (a result or record says something,\n"
    "no open problem report names it and, for trace and test coverage objectives,\n"
    "the trace matrices show no gap and every requirement's test passed), and\n"
    "whether records show its independence. Warns when the accomplishment summary\n"
    "claims compliance while objectives are not met.\n"
    "Writes the compliance matrix beside the dataset as\n"
    "NAME-compliance-X.csv and, as a DocBook XML 4.5 article, NAME-compliance-X.xml.\n"
    "\n"
    "Options:\n"
    "  --level=A|B|C|D     the assurance level\n"
    "  --csv=FILE          write the CSV matrix to FILE\n"
    "  --docbook=FILE      write the DocBook article to FILE\n"
    "  --fail-on-missing   exit with status 1 when an applicable objective is missing\n"
    "  --fail-unless-met   exit with status 1 when an applicable objective is not met\n"
    "  --standard=NAME     DO-178B, DO-254 or DO-178C; by default the framework whose\n"
    "                      template the dataset matches best\n"
    "  --DO-254            the DO-254 framework, as --standard=DO-254\n";

// An entry marked true takes a value, as in --level=A; the others are plain flags.
const std::vector<KnownOption> kOptions{{"--level", true},     {"--csv", true},       {"--docbook", true},
                                        {"--fail-on-missing"}, {"--fail-unless-met"}, {"--standard", true},
                                        {"--DO-254"}};

// NAME-compliance-X.EXTENSION beside the dataset, NAME its file name without ".xml".
std::string BesideDataset(const std::string& dataset_path, char level, const std::string& extension) {
  std::string stem = dataset_path;
  // The comparison is case-sensitive, so "pump.XML" keeps its ending, and a path of just ".xml"
  // stays whole. With level B and extension "csv", "d/pump.xml" gives "d/pump-compliance-B.csv".
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".xml") == 0) stem.resize(stem.size() - 4);
  return stem + "-compliance-" + std::string(1, level) + "." + extension;
}

std::string FileName(const std::string& path) {
  // A path without a slash is already the file name; "d/pump.xml" gives "pump.xml".
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Rurirud-project status: 2 applicable objectives are WHAT at level A, A-7.4" on standard error.
template <typename Failing>
void ReportFailing(const StatusRun& run, char level, const char* what, Failing failing) {
  std::string ids;
  int count = 0;
  for (const ObjectiveCompliance& entry : run.report.objectives) {
    if (!failing(entry)) continue;
    ++count;
    // An entry holds only the index of its objective, so the id comes from the table of the
    // framework used in the same run. The separator goes before every id but the first.
    ids += (ids.empty() ? "" : ", ") + run.framework.table.objectives[static_cast<size_t>(entry.objective)].id;
  }
  std::cerr << "Rurirud-project status: " << count << " applicable objective" << (count == 1 ? " is " : "s are ")
            << what << " at level " << level << ": " << ids << "\n";
}

int RunStatusCommand(const std::vector<std::string>& args) {
  // Usable here although the object is defined at the end of the file, because subcommand.h
  // declares it.
  const Subcommand& self = kStatusCommand;
  ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give exactly one dataset");
  const std::optional<std::string> level = parsed.Value("--level");
  if (!level) return UsageMistake(self, "--level=A, B, C or D is needed");
  // The size is tested first, so an empty value is never indexed and "AB" is not taken for level
  // A.
  if (level->size() != 1 || LevelIndex((*level)[0]) < 0) {
    return UsageMistake(self, "unknown level '" + *level + "': give A, B, C or D");
  }
  // An option given with an empty value, such as --csv=, is refused here; it would otherwise count
  // as a value and replace the default path with an empty one.
  for (const char* option : {"--csv", "--docbook", "--standard"}) {
    if (parsed.Has(option) && parsed.Value(option)->empty()) {
      return UsageMistake(self, std::string(option) + " needs a value");
    }
  }
  std::string standard = parsed.Value("--standard").value_or("");
  if (parsed.Has("--DO-254")) {
    // Giving both options is fine when they agree: --DO-254 with --standard=DO-254 passes, with
    // --standard=DO-178C it is a mistake.
    if (!standard.empty() && standard != "DO-254") {
      return UsageMistake(self, "--DO-254 and --standard=" + standard + " name two standards");
    }
    standard = "DO-254";
  }
  // An empty name means that no standard was asked for; it goes on to RunStatus as it is, which
  // leaves the choice of framework open.
  if (!standard.empty() && FindStandard(standard) == nullptr) {
    return UsageMistake(self, "unknown standard '" + standard + "': give DO-178B, DO-254 or DO-178C");
  }
  const std::string& dataset_path = parsed.operands[0];
  const char level_letter = (*level)[0];

  StatusRun run;
  std::string error;
  if (!RunStatus(dataset_path, standard, ProgramDirectory(), level_letter, run, error)) return Failure(self, error);
  PrintWarnings(self, run.load_warnings);

  ComplianceContext context;
  context.project = FileName(dataset_path);
  context.standard = run.framework.standard->name;
  context.header = MakeMatrixHeader(dataset_path, run.dataset.item, level_letter, TodayIsoDate());
  context.coverage = MeasuredCoverages(run.dataset.item, run.framework.table, run.report);
  // Each output falls back to its own name beside the dataset, so giving --csv alone leaves the
  // DocBook path at its default.
  const std::string csv_path = parsed.Value("--csv").value_or(BesideDataset(dataset_path, level_letter, "csv"));
  const std::string docbook_path = parsed.Value("--docbook").value_or(BesideDataset(dataset_path, level_letter, "xml"));
  const std::string template_path = ProgramDirectory() + "/" + run.framework.standard->template_file;
  // Must stay ahead of both writes, since WriteReportFile replaces whatever stands at its path.
  // The template and the objective table count as inputs too, so --csv cannot name them. A result
  // of zero lets the command go on; any other becomes the exit status.
  if (const int refused =
          RefuseOutputOverInput(self, {{"the --csv file", csv_path}, {"the --docbook file", docbook_path}},
                                {{"the dataset", dataset_path},
                                 {"the framework template", template_path},
                                 {"the objective table", ObjectiveTablePathFor(template_path)}})) {
    return refused;
  }
  // The CSV comes first, so when the DocBook write fails the new CSV is already in place and stays
  // there.
  if (!WriteReportFile(csv_path, ComplianceCsv(run.report, run.framework.table), error)) return Failure(self, error);
  if (!WriteReportFile(docbook_path, ComplianceDocbook(run.report, run.framework.table, context), error)) {
    return Failure(self, error);
  }
  std::cout << ComplianceSummary(run.report, context);
  if (run.report.ClaimContradicted()) Warning(self, ContradictedClaim(run.report));
  std::cout << "Compliance matrix: " << csv_path << "\nDocBook article: " << docbook_path << "\n";
  const bool fail_on_missing = parsed.Has("--fail-on-missing") && run.report.missing > 0;
  // Missing objectives are listed only when the option asks for it; without the option they do not
  // affect the exit status.
  if (fail_on_missing) {
    ReportFailing(run, level_letter, "missing",
                  [](const ObjectiveCompliance& entry) { return entry.status == ObjectiveStatus::kMissing; });
  }
  const bool fail_unless_met = parsed.Has("--fail-unless-met") && run.report.NotMet() > 0;
  if (fail_unless_met) {
    // NotMet() decides whether the command fails, while this test picks the ids to list. The two
    // must agree on what counts as not met, or the printed number would differ from the one that
    // caused the failure.
    ReportFailing(run, level_letter, "not met", [](const ObjectiveCompliance& entry) {
      return entry.evidence != EvidenceStatus::kMet && entry.evidence != EvidenceStatus::kNotApplicable;
    });
  }
  // With both options given, both lists can be printed before the one failure status is returned.
  return fail_on_missing || fail_unless_met ? kFailure : kSuccess;
}

}  // namespace

// A const object at namespace scope is private to its file by default; the extern declaration in
// subcommand.h is what lets the subcommand table refer to this one.
const Subcommand kStatusCommand{"status", "Show which objectives a dataset addresses at a level; write the matrix",
                                kUsage, RunStatusCommand};

}  // namespace rurirud::project
