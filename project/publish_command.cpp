// `Rurirud-project publish`: the document set as a linked HTML site and as PDF files.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "baseline/baseline.h"
#include "dataset/load_outcome.h"
#include "dataset/standards.h"
#include "project/command_line.h"
#include "project/dataset_mode.h"
#include "project/output_checks.h"
#include "project/shaping_options.h"
#include "project/subcommand.h"
#include "publish/changes_page.h"
#include "publish/compliance_page.h"
#include "publish/publisher.h"
#include "publish/records_page.h"
#include "publish/trace_page.h"

namespace rurirud::project {

namespace {

// Turns the command line into one PublishRequest and gives it to publish::Publish, which does the
// rendering. RunPublish checks the option values first, then lets TakeDatasetStandard correct the
// shaping settings from the dataset itself. Only after that are the sources of the extra pages
// made, because they are built from those settings. The last check compares the output folder with
// the inputs, and the outcome is then told on stderr, with just the path of the index page on
// stdout.
const std::string kUsage =
    std::string(
        "usage: Rurirud-project publish [--html] [--pdf] [--output=DIR] [--jobs=N] [--level=A|B|C|D]\n"
        "                               [--changes-since=OLD] [--keep-work] [--keep-going]\n"
        "                               [--figure-time-limit=S] [--omit-tbd]\n"
        "                               [shaping options] DATASET.xml\n"
        "\n"
        "Builds the document set of DATASET.xml and renders it as a linked HTML site\n"
        "(DIR/html/index.html and one page per document) and as one PDF per document\n"
        "(DIR/pdf/NAME.pdf); the DocBook sources stay in DIR/docbook. The site also\n"
        "holds the trace matrices with their coverage and chain diagrams (trace.html and\n"
        "pdf/trace.pdf; the diagrams need Graphviz, Debian package graphviz). Without --html\n"
        "or --pdf, both. DIR is by default beside the dataset, named like the\n"
        "documents folder with .published in place of .documents.\n"
        "\n"
        "The site is made beside DIR and takes DIR's place in one step once every page\n"
        "and PDF is made. DIR is replaced only when it is empty or holds a site that\n"
        "publish made (DIR/.rurirud-published lists its files) with nothing added;\n"
        "never the dataset's folder or the current one. With failures DIR stays as it\n"
        "was and nothing is published, unless --keep-going is given.\n"
        "\n"
        "Options:\n"
        "  --html              the HTML site\n"
        "  --pdf               the PDF files (Apache FOP, Debian package fop)\n"
        "  --output=DIR        publish into DIR (a site publish made there is replaced)\n"
        "  --jobs=N            render N documents at a time (default: one per core)\n"
        "  --level=A|B|C|D     add the objective compliance matrix of the level to the site\n"
        "                      (compliance-X.html, listed on the index page); the trace page\n"
        "                      (trace.html, always made) then counts the items needed at the level\n"
        "  --keep-work         keep DIR/.work: the prepared DocBook of each page and the\n"
        "                      FO of each PDF\n"
        "  --keep-going        with failures, publish what succeeded into a new folder\n"
        "                      DIR.incomplete-YYYYMMDD-HHMMSS beside DIR, which stays as it was\n"
        "  --changes-since=OLD add what changed since the baseline OLD (a dataset file, a\n"
        "                      documents folder or a snapshot file) to the site\n"
        "                      (changes.html, listed on the index page)\n"
        "  --figure-time-limit=S  stop converting an EPS or SVG graphic after S seconds\n"
        "                      (default 30); the graphic then shows as text\n"
        "  --omit-tbd          a review copy: leave out of the pages and PDF files the sections\n"
        "                      whose text is still TBD and that hold no written section; the\n"
        "                      index page says how many each document leaves out\n") +
    kShapingOptionsUsage;

// Built on call because the shaping options come from a shared list: an option added to
// ShapingOptions() is accepted here without a change.
std::vector<KnownOption> PublishOptions() {
  std::vector<KnownOption> options{{"--html"},
                                   {"--pdf"},
                                   {"--output", true},
                                   {"--jobs", true},
                                   {"--level", true},
                                   {"--keep-work"},
                                   {"--changes-since", true},
                                   {"--keep-going"},
                                   {"--figure-time-limit", true},
                                   {"--omit-tbd"}};
  for (const KnownOption& shaping : ShapingOptions()) options.push_back(shaping);
  return options;
}

// The document set of the dataset's own standard, unless --DO-254 names one
// it does not contradict; 0, or the status of the printed refusal. A
// dataset that does not load is left to the publish, which names it.
int TakeDatasetStandard(const std::string& dataset_path, AppSettings& shaping) {
  // This tree serves only to find the standard and is dropped on return; the publish is given the
  // path, not the tree.
  RootItem root;
  const LoadResult loaded = LoadDatasetFile(dataset_path, root.item, shaping.do254_mode);
  if (!loaded.ok()) return kSuccess;
  StandardDetection detection;
  bool do254 = false;
  // The detection is asked for as well because `do254` alone cannot tell DO-178B from DO-178C, and
  // the framework flag below needs that difference.
  if (const int refused = ChooseDatasetMode(kPublishCommand, {"publish", "Nothing was published."}, dataset_path,
                                            root.item, loaded.markings, shaping.do254_mode, do254, &detection)) {
    return refused;
  }
  shaping.do254_mode = do254;
  // The name for the other mode is taken from fresh AppSettings, so a template name set earlier in
  // `shaping` does not outlive a change of mode.
  shaping.template_file_name = do254 ? ".template254.xml" : AppSettings().template_file_name;
  shaping.do178c_framework = detection.standard == FindStandard("DO-178C");
  return kSuccess;
}

int RunPublish(const std::vector<std::string>& args) {
  const Subcommand& self = kPublishCommand;
  ParsedArguments parsed = ParseArguments(args, PublishOptions());
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give exactly one dataset");
  publish::PublishRequest request;
  request.dataset_path = parsed.operands[0];
  request.output_directory = parsed.Value("--output").value_or("");
  if (parsed.Has("--output") && request.output_directory.empty()) return UsageMistake(self, "--output needs a folder");
  // Each format is on when it is asked for or when the other is not: --html alone gives only HTML,
  // while neither or both give both.
  request.html = parsed.Has("--html") || !parsed.Has("--pdf");
  request.pdf = parsed.Has("--pdf") || !parsed.Has("--html");
  if (parsed.Has("--jobs")) {
    const std::string jobs = *parsed.Value("--jobs");
    char* end = nullptr;
    const long value = std::strtol(jobs.c_str(), &end, 10);
    // `end` stops at the first character that is not part of the number, so "4x" is refused. An
    // empty value needs its own test, because `end` then already points at the terminator. A
    // number too large for long comes back as the largest long and fails the upper limit.
    if (jobs.empty() || *end != '\0' || value < 1 || value > 256) {
      return UsageMistake(self, "--jobs needs a number from 1 to 256");
    }
    request.jobs = static_cast<unsigned>(value);
  }
  request.keep_work = parsed.Has("--keep-work");
  request.keep_going = parsed.Has("--keep-going");
  request.omit_tbd = parsed.Has("--omit-tbd");
  if (parsed.Has("--figure-time-limit")) {
    const std::string limit = *parsed.Value("--figure-time-limit");
    char* end = nullptr;
    const long value = std::strtol(limit.c_str(), &end, 10);
    // The same test as for --jobs; the upper limit also makes the cast to int below lossless.
    if (limit.empty() || *end != '\0' || value < 1 || value > 3600) {
      return UsageMistake(self, "--figure-time-limit needs a number of seconds from 1 to 3600");
    }
    request.figure_time_limit_s = static_cast<int>(value);
  }
  // Has to come before TakeDatasetStandard, which reads the mode given on the command line from
  // these settings and then overwrites it.
  request.shaping = ShapingSettings(parsed);
  request.resource_directory = ProgramDirectory() + "/publish";
  const std::string level = parsed.Value("--level").value_or("");
  // The length is tested first, so `level[0]` is looked at only for a single character; "", "AB"
  // and "a" are all refused. The page sources below rely on this when they take the first
  // character.
  if (parsed.Has("--level") && (level.size() != 1 || level[0] < 'A' || level[0] > 'D')) {
    return UsageMistake(self, "unknown level '" + level + "': give A, B, C or D");
  }
  // An empty value is caught here, before the dataset is read; whether the baseline loads is found
  // out only when its page source is made.
  if (parsed.Has("--changes-since") && parsed.Value("--changes-since")->empty()) {
    return UsageMistake(self, "--changes-since needs a baseline");
  }
  // Every page source below that takes `request.shaping` must be made after this call, or it would
  // be built for the mode of the command line instead of the dataset's.
  if (const int refused = TakeDatasetStandard(request.dataset_path, request.shaping)) return refused;
  if (parsed.Has("--level")) {
    request.extra_pages.push_back(
        publish::CompliancePageSource(level[0], ProgramDirectory(), request.shaping, request.dataset_path));
  }

  publish::TracePageOptions trace;
  // 0 stands for no level. With --level the value has passed the check above, so it has exactly
  // one character.
  trace.level = parsed.Has("--level") ? (*parsed.Value("--level"))[0] : 0;
  trace.time_limit_s = request.figure_time_limit_s;
  // A given --jobs is at least 1, so 0 can only be the request's own default; the trace page then
  // gets 4, while the request keeps its 0.
  trace.jobs = request.jobs != 0 ? request.jobs : 4;
  request.extra_pages.push_back(publish::TracePageSource(request.shaping, trace));
  request.extra_pages.push_back(publish::RecordsPageSource());

  if (parsed.Has("--changes-since")) {
    const std::string old_baseline = *parsed.Value("--changes-since");
    // A baseline that does not load fails the publish before anything is written.
    std::string error;
    publish::ExtraPageSource changes =
        publish::ChangesPageSource(old_baseline, request.dataset_path, ProgramDirectory(), request.shaping, error);
    // An empty source is the sign of failure, and `error` then says why.
    if (!changes) {
      return Failure(self, "--changes-since: " + error);
    }
    // Moved, since the local source is not needed again.
    request.extra_pages.push_back(std::move(changes));
  }

  std::vector<NamedFile> inputs{{"the dataset", request.dataset_path}};
  if (parsed.Has("--changes-since")) {
    // BaselineFile turns the option's value into the file to compare, as the value may also be a
    // documents folder.
    inputs.push_back({"the --changes-since baseline", BaselineFile(*parsed.Value("--changes-since"))});
  }
  // Without --output the folder name is still empty here. RefuseOutputOverInput passes over an
  // empty path, so the default folder is not compared at this point.
  if (const int refused = RefuseOutputOverInput(self, {{"the --output folder", request.output_directory}}, inputs)) {
    return refused;
  }

  const publish::PublishOutcome outcome = publish::Publish(request, std::cerr);
  for (const std::string& warning : outcome.warnings) std::cerr << "warning: " << warning << '\n';
  for (const std::string& failure : outcome.failures) Failure(self, failure);
  // An output folder in the outcome means that something was published, perhaps with failures.
  // Without one, `withheld` tells whether to explain that the old site stays; otherwise the
  // failures printed above are the whole answer.
  if (!outcome.output_directory.empty()) {
    std::cerr << (outcome.status == 0 ? "Published to " : "Published, with failures, to ") << outcome.output_directory
              << "/\n";
    if (outcome.incomplete) std::cerr << "The previous site, if any, is unchanged.\n";
    // The only text on stdout, so a script can take the path from there while messages go to
    // stderr. It is left out when no HTML was asked for.
    if (request.html) std::cout << outcome.output_directory << "/html/index.html\n";
  } else if (outcome.withheld) {
    std::cerr << "Nothing published: the previous site, if any, is unchanged (--keep-going publishes what "
                 "succeeded into a folder of its own).\n";
  }
  // A publish with failures ends as kFailure even when --keep-going put a folder in place.
  return outcome.status == 0 ? kSuccess : kFailure;
}

}  // namespace

// The command keeps a pointer into `kUsage`. That string is defined earlier in the same file, so
// it is built first, and being const it does not move its text later.
const Subcommand kPublishCommand{"publish", "Render the document set as a linked HTML site and as PDF", kUsage.c_str(),
                                 RunPublish};

}  // namespace rurirud::project
