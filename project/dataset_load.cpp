// A subcommand's load of a dataset, with the load's warnings on standard error.
#include "project/dataset_load.h"

#include "dataset/load_outcome.h"
#include "project/command_line.h"

namespace rurirud::project {

void PrintWarnings(const Subcommand& command, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) Warning(command, warning);
}

int LoadForCommand(const Subcommand& command, const std::string& path, DataItem& root, bool do254_mode) {
  const LoadResult loaded = LoadDatasetFile(path, root, do254_mode);
  PrintWarnings(command, WarningMessages(loaded));
  return loaded.ok() ? kSuccess : Failure(command, loaded.message);
}

}  // namespace rurirud::project
