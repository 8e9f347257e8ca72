// `Rurirud-project prune`: the window program's "Prune to Level" on a dataset file.
#include <cstdio>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "dataset/prune.h"
#include "project/command_line.h"
#include "project/dataset_mode.h"
#include "project/output_checks.h"
#include "project/subcommand.h"

namespace rurirud::project {

namespace {

// Loads a dataset, removes what the chosen assurance level does not need and saves the result over
// the dataset or to another file. RunPrune settles the level and the output path before it loads,
// so a mistake in either costs no reading. The tree is then counted, given its applicability,
// pruned and counted again, and the file is written only at the end.
constexpr char kUsage[] =
    "usage: Rurirud-project prune --level=B|C|D [--DO-254] [--output=FILE] DATASET.xml\n"
    "\n"
    "Removes the items that the assurance level does not need, as Rurirud's\n"
    "Tools > Prune to Level does, and saves the result in place (the previous\n"
    "version stays as DATASET.xml.bak) or to FILE.\n"
    "\n"
    "Options:\n"
    "  --level=B|C|D   the level the project keeps\n"
    "  --DO-254        read the dataset as a DO-254 project (by default the dataset's\n"
    "                  own standard; refused for a DO-178B or DO-178C dataset)\n"
    "  --output=FILE   save the pruned dataset to FILE and leave DATASET.xml as it is\n";

const std::vector<KnownOption> kOptions{{"--level", true}, {"--DO-254"}, {"--output", true}};

// The applicability entry each level keeps.
struct LevelEntry {
  const char* level;
  // Handed to PruneToLevel as it stands. It must not be negative, since RunPrune uses -1 for a
  // level it did not find.
  int entry;
};
// --level=C gives entry 5. Level A has no row, so --level=A is answered as an unknown level.
constexpr LevelEntry kLevels[] = {{"B", 4}, {"C", 5}, {"D", 6}};

int RunPrune(const std::vector<std::string>& args) {
  const Subcommand& self = kPruneCommand;
  ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give exactly one dataset");
  const std::optional<std::string> level = parsed.Value("--level");
  if (!level) return UsageMistake(self, "--level=B, --level=C or --level=D is needed");
  int entry = -1;
  for (const LevelEntry& known : kLevels) {
    // The match is exact: "c" is not "C".
    if (*level == known.level) entry = known.entry;
  }
  if (entry < 0) return UsageMistake(self, "unknown level '" + *level + "': give B, C or D");
  const std::string& dataset_path = parsed.operands[0];
  const std::string output_path = parsed.Value("--output").value_or(dataset_path);
  if (output_path.empty()) return UsageMistake(self, "--output needs a file name");

  // In place is the command's own way; a named output must be another file.
  if (parsed.Has("--output")) {
    // Naming the dataset itself through --output is refused here. So is an output whose temporary
    // file or oldest backup is the dataset, such as --output=p.xml for the dataset p.xml.bk2.
    if (const int refused = RefuseOutputOverInput(self, SafeSaveOutputs("the --output file", output_path),
                                                  {{"the dataset", dataset_path}})) {
      return refused;
    }
  }

  bool do254 = false;
  RootItem root;
  if (const int failed = LoadInDatasetMode(self, {"prune", "Nothing was saved."}, dataset_path, root.item,
                                           parsed.Has("--DO-254"), do254)) {
    return failed;
  }

  const long before = CountItems(root.item);
  // Goes before the pruning, which judges items by their applicability, and is the step here that
  // depends on the mode found by the load.
  PropagateApplicability(root.item, do254);
  PruneToLevel(&root.item, entry);
  // With 120 items before and 80 left, the message says 40 of 120.
  const long removed = before - CountItems(root.item);
  std::string why;
  // Equal paths can only mean an in-place save by now, because an --output that is the dataset was
  // refused above.
  if (SafeSave(output_path, root.item, &why) != 0) {
    return Failure(self, "cannot save " + output_path + ": " + why + "; " +
                             (output_path == dataset_path ? "the dataset is unchanged" : "nothing was saved"));
  }
  std::printf("Pruned to level %s: removed %ld of %ld items; saved %s.\n", level->c_str(), removed, before,
              output_path.c_str());
  return kSuccess;
}

}  // namespace

const Subcommand kPruneCommand{"prune", "Remove the items an assurance level does not need", kUsage, RunPrune};

}  // namespace rurirud::project
