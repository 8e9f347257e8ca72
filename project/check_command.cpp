// `Rurirud-project check`: the requirements and trace of a dataset checked against rules, for CI gates.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_rules.h"
#include "check/finding_reports.h"
#include "dataset/data_item.h"
#include "dataset/load_outcome.h"
#include "dataset/standards.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/dataset_mode.h"
#include "project/subcommand.h"
#include "trace/trace_graph.h"

namespace rurirud::project {

namespace {

// Runs a rule check over one dataset and gives a status that a CI gate can act on. RunCheck reads
// the options, loads the dataset and lets ChooseDatasetMode settle whether it is checked as
// DO-254; if that differs from the mode of the first load, the dataset is loaded again.
// CheckDataset then yields the findings, which one of three writers prints with the file name and
// the items' lines. Load warnings go to standard error, apart from the report.
constexpr char kUsage[] =
    "usage: Rurirud-project check [--level=A|B|C|D] [--format=text|csv|junit]\n"
    "                             [--disable=RULE,...] [--DO-254] DATASET.xml\n"
    "\n"
    "Checks the requirements, design elements and test cases of a dataset and\n"
    "the trace between them: the labels items carry (\"[SR1]\" beginning a line\n"
    "of a requirement's or design element's text, the identifier beginning the\n"
    "title of a test case, such as TC-001) and the names their trace blocks\n"
    "list. Labels are compared exactly, letter case included. Each finding names\n"
    "the dataset's line, the severity, the document section, the item's title\n"
    "and label, and the rule. Exit status: 0 without an error, 1 with one, 2 for\n"
    "a usage mistake or a dataset that cannot be loaded.\n"
    "\n"
    "Options:\n"
    "  --level=A|B|C|D   the assurance level (default A)\n"
    "  --format=FORMAT   text (default: one line per finding, as a compiler\n"
    "                    writes them), csv, or junit (one test case per rule)\n"
    "  --disable=RULES   leave out the rules named, separated by commas\n"
    "  --DO-254          check as Rurirud --DO-254 builds: DO-254 document names\n"
    "                    (by default the dataset's own standard; refused for a\n"
    "                    DO-178B or DO-178C dataset)\n"
    "\n"
    "Rules (E: error, W: warning):\n"
    "  do254-dataset-in-do178-mode       E  a DO-254 dataset checked in DO-178 mode\n"
    "  reference-to-nothing              E  a trace block names a label no item carries\n"
    "                                       (written [NAME], or named like the labels)\n"
    "  duplicate-label                   E  two items carry the same label\n"
    "  label-case                        W  labels that differ only in letter case\n"
    "  requirement-without-label         E  a requirement item carries no label\n"
    "  high-level-without-low-level      E  no low-level requirement traces to a\n"
    "                                       high-level one (levels A to C, DO-178)\n"
    "  high-level-without-test           E  no test case traces to a high-level requirement\n"
    "  low-level-without-high-level      E  a low-level requirement, not derived, traces\n"
    "                                       to no high-level requirement\n"
    "  test-case-without-trace           E  a test case traces to no item\n"
    "  derived-not-in-safety-assessment  W  no text (its own, or one naming its label)\n"
    "                                       says a derived requirement was given to\n"
    "                                       the safety assessment\n"
    "  several-shall                     W  a requirement item says \"shall\" more than once\n"
    "  shall-outside-requirement         W  a test case or design element says \"shall\"\n"
    "  tbd-at-level                      W  a traceable item needed at the level is\n"
    "                                       still TBD\n"
    "  trace-cycle                       E  items trace, through each other, to themselves\n"
    "  self-reference                    W  an item's trace block names its own label\n"
    "  unterminated-trace                W  a \"<trace>\" without its \"</trace>\"\n";

// --DO-254 keeps the default of a switch, so "--DO-254=yes" is a mistake; the other three need a
// value.
const std::vector<KnownOption> kOptions{{"--level", true}, {"--format", true}, {"--disable", true}, {"--DO-254"}};

// A dataset that cannot be read is trouble, like a usage mistake.
int Trouble(const Subcommand& self, const std::string& message) {
  // Failure's own status is dropped: kFailure is what RunCheck returns for findings with errors,
  // and a gate must not take an unreadable dataset for a checked one.
  Failure(self, message);
  return kUsageMistake;
}

// The rule ids of --disable; false with `unknown` set when one is no rule.
bool DisabledRules(const std::string& list, std::set<std::string>& disabled, std::string& unknown) {
  // Stops at the first unknown id, leaving those before it in `disabled`; ReadOptions then ends
  // the run, so the partial set is not used.
  std::stringstream words(list);
  std::string id;
  while (std::getline(words, id, ',')) {
    // Empty pieces are skipped, so "tbd-at-level,,trace-cycle," names two rules and an empty list
    // names none.
    if (id.empty()) continue;
    if (FindCheckRule(id) == nullptr) {
      unknown = id;
      return false;
    }
    disabled.insert(id);
  }
  return true;
}

// The options other than the dataset, or a usage mistake's status.
int ReadOptions(const ParsedArguments& parsed, CheckOptions& options, std::string& format) {
  const Subcommand& self = kCheckCommand;
  const std::string level = parsed.Value("--level").value_or("A");
  // The length is tested first, so an empty "--level=" does not get as far as level[0]. "AB" fails
  // on its length and "b" on the range, since the letter must be a capital.
  if (level.size() != 1 || level[0] < 'A' || level[0] > 'D') {
    return UsageMistake(self, "unknown level '" + level + "': give A, B, C or D");
  }
  options.level = level[0];
  format = parsed.Value("--format").value_or("text");
  // Settled before the load, so that RunCheck may treat whatever is neither csv nor junit as text.
  if (format != "text" && format != "csv" && format != "junit") {
    return UsageMistake(self, "unknown format '" + format + "': give text, csv or junit");
  }
  std::string unknown;
  if (!DisabledRules(parsed.Value("--disable").value_or(""), options.disabled, unknown)) {
    return UsageMistake(self, "unknown rule '" + unknown + "' in --disable");
  }
  // Only a first setting: ChooseDatasetMode may turn it on later, when the dataset turns out to be
  // DO-254.
  options.do254_mode = parsed.Has("--DO-254");
  return kSuccess;
}

// Loads the dataset with the line of every item; 0, or the status of the
// printed trouble. The reader's own lines (its text buffer's growth) stay
// in the result: they say nothing about the dataset.
int LoadForCheck(const std::string& dataset_path, bool do254_mode, RootItem& root, LoadResult& loaded) {
  loaded = LoadDatasetFile(dataset_path, root.item, do254_mode, true);
  // A failed load reports its message alone; the warnings are left to RunCheck, which prints them
  // after the last load.
  if (!loaded.ok()) return Trouble(kCheckCommand, loaded.message);
  return kSuccess;
}

int RunCheck(const std::vector<std::string>& args) {
  const Subcommand& self = kCheckCommand;
  const ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give exactly one dataset");
  CheckOptions options;
  std::string format;
  // Nonzero means the mistake is already printed, and becomes the exit status; the load and the
  // mode choice below follow the same pattern.
  if (const int mistake = ReadOptions(parsed, options, format)) return mistake;
  const std::string& dataset_path = parsed.operands[0];

  RootItem root;
  LoadResult loaded;
  if (const int trouble = LoadForCheck(dataset_path, options.do254_mode, root, loaded)) return trouble;
  // Kept because ChooseDatasetMode overwrites options.do254_mode. Without the switch, a DO-254
  // dataset takes the mode from false to true and is read a second time; with the switch, the mode
  // stays true or the run is refused.
  const bool given_do254 = options.do254_mode;
  if (const int refused = ChooseDatasetMode(self, {"check", "Nothing was checked."}, dataset_path, root.item,
                                            loaded.markings, given_do254, options.do254_mode)) {
    return refused;
  }
  // The mode shapes the load (which values it clears and raises): read in the dataset's own.
  if (options.do254_mode != given_do254) {
    // Fills the same `root` and replaces `loaded`, so the lines and warnings used below are those
    // of the second reading.
    if (const int trouble = LoadForCheck(dataset_path, options.do254_mode, root, loaded)) return trouble;
  }
  // Waits until the mode is settled, so a dataset read twice has its warnings printed once, those
  // of the load that counts.
  PrintWarnings(self, WarningMessages(loaded));
  // Without --DO-254 the mode is the dataset's own; with it, a dataset whose
  // signals tell DO-178 was refused above.
  options.dataset_is_do254 = options.do254_mode;
  FindingPlaces places;
  places.file = dataset_path;
  // Swapped, not copied, as there is one entry per item; loaded.item_lines is not to be read after
  // this.
  places.lines.swap(loaded.item_lines);
  const size_t item_count = places.lines.size();  // one line per item, the root's first

  const CheckedDataset dataset(root.item, options.do254_mode, item_count);
  const ItemPlaces& items = dataset.places();
  const std::vector<Finding> findings = CheckDataset(dataset, options);
  if (format == "csv") {
    WriteFindingsCsv(findings, places, items, std::cout);
  } else if (format == "junit") {
    std::cout << FindingsJunit(findings, places, items, options);
  } else {
    WriteFindingsText(findings, places, items, std::cout);
  }
  std::cout.flush();
  // The process ends now: freeing a large tree would cost as much as loading it.
  LeaveSubtreeToExit(root.item);
  // Comes before the count of errors: a report cut short, as on a full disk, must end as trouble
  // even when no finding is an error.
  if (!std::cout) return Trouble(self, "cannot write the report to standard output");
  // Warnings alone keep the status at 0: five warnings pass, while five warnings and one error
  // give kFailure.
  return ErrorCount(findings) > 0 ? kFailure : kSuccess;
}

}  // namespace

const Subcommand kCheckCommand{"check", "Check a dataset's requirements and trace against rules, for CI", kUsage,
                               RunCheck};

}  // namespace rurirud::project
