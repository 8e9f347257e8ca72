// `Rurirud-project new`: a new dataset as a copy of the framework template.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_writer.h"
#include "dataset/framework_files.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/dataset_mode.h"
#include "project/output_checks.h"
#include "project/subcommand.h"

namespace rurirud::project {

namespace {

// Creates a dataset by loading a framework template into an item tree and saving that tree under
// the new name. RunNew settles the template path, checks that the target is free, loads, checks
// again, places the DO-178C framework files if asked, and saves last. Each step that fails after
// files were placed removes them again, so a failed run leaves no framework without its dataset.
constexpr char kUsage[] =
    "usage: Rurirud-project new [--DO-254 | --DO-178C] [--template=FILE] NAME.xml\n"
    "\n"
    "Creates the dataset NAME.xml as a copy of the framework template that\n"
    "Rurirud loads beside the program (.template.xml, or .template254.xml with\n"
    "--DO-254). An existing file is never overwritten.\n"
    "\n"
    "With --DO-178C the dataset starts from the DO-178C framework, which is also\n"
    "put beside it as .template.xml with its objective table, so that\n"
    "'Rurirud -p=DIR' edits the dataset with that framework.\n"
    "\n"
    "Options:\n"
    "  --DO-254         start from the DO-254 framework\n"
    "  --DO-178C        start from the DO-178C framework and put it beside the dataset\n"
    "  --template=FILE  start from FILE instead of the framework beside the program\n";

const std::vector<KnownOption> kOptions{{"--DO-254"}, {"--DO-178C"}, {"--template", true}};

// The DO-178C framework lies in a folder of its own beside the program.
constexpr char kDo178cTemplate[] = "do178c/.template.xml";

// Uses lstat, so a symbolic link counts as existing even when it points nowhere, and the save does
// not replace it.
bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The name must be longer than the ending, so ".xml" alone is refused; the comparison is
// case-sensitive, so "A.XML" is too.
bool EndsWithXml(const std::string& path) {
  const std::string ending = ".xml";
  return path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

int RunNew(const std::vector<std::string>& args) {
  const Subcommand& self = kNewCommand;
  ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give exactly one dataset name");
  const std::string& target = parsed.operands[0];
  if (!EndsWithXml(target)) return UsageMistake(self, "the dataset name must end in \".xml\": " + target);

  const bool do254 = parsed.Has("--DO-254");
  const bool do178c = parsed.Has("--DO-178C");
  if (do178c && (do254 || parsed.Has("--template"))) {
    return UsageMistake(self, "--DO-178C names its framework; it goes with neither --DO-254 nor --template");
  }
  const char* framework = do178c ? kDo178cTemplate : do254 ? ".template254.xml" : ".template.xml";
  const std::string template_path = parsed.Value("--template").value_or(ProgramDirectory() + "/" + framework);

  if (const int refused =
          RefuseOutputOverInput(self, {{"the new dataset", target}}, {{"the framework template", template_path}})) {
    return refused;
  }
  if (Exists(target)) return Failure(self, target + " already exists; it is left as it is");
  RootItem root;
  if (parsed.Has("--template")) {
    // A template of the user's is read in its own standard, as a dataset is.
    bool template_do254 = false;
    if (const int failed = LoadInDatasetMode(self, {"copy", "Nothing was created."}, template_path, root.item, do254,
                                             template_do254)) {
      return failed;
    }
  } else if (const int failed = LoadForCommand(self, template_path, root.item, do254)) {
    return failed;
  }
  // Checked again before the framework is placed: the load may have taken a while.
  // The save itself refuses a name that is taken by then.
  if (Exists(target)) return Failure(self, target + " already exists; it is left as it is");
  // The framework goes first: a folder that already holds another one gets no dataset.
  std::vector<std::string> placed;
  if (do178c) {
    const std::string problem = PlaceFrameworkBeside(template_path, DirectoryOf(target), &placed);
    if (!problem.empty()) {
      for (const std::string& file : placed) ::unlink(file.c_str());
      return Failure(self, problem);
    }
  }
  std::string why;
  const NewFileResult saved = SaveNewFile(target, root.item, &why);
  // A dataset that appeared meanwhile is another run's, and the framework
  // files, the same bytes as its own, may already be its: they stay.
  if (saved == NewFileResult::kExists) return Failure(self, target + " already exists; it is left as it is");
  if (saved != NewFileResult::kCreated) {
    for (const std::string& file : placed) ::unlink(file.c_str());
    return Failure(self, why);
  }
  std::printf("Created %s from %s.\n", target.c_str(), template_path.c_str());
  for (const std::string& file : placed) std::printf("Placed the framework file %s beside it.\n", file.c_str());
  return kSuccess;
}

}  // namespace

const Subcommand kNewCommand{"new", "Create a new project dataset from the framework template", kUsage, RunNew};

}  // namespace rurirud::project
