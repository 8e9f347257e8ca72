// Loading a dataset for a subcommand: failures and warnings in its words.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "project/subcommand.h"

namespace rurirud::project {

// Prints each as a Warning of `command`.
void PrintWarnings(const Subcommand& command, const std::vector<std::string>& warnings);

// Loads `path` into `root`, printing the load's warnings; gives 0, or the
// kFailure of the printed "cannot load" error.
int LoadForCommand(const Subcommand& command, const std::string& path, DataItem& root, bool do254_mode);

}  // namespace rurirud::project
