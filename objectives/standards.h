// The frameworks a dataset can be checked against, and loading one with its objective table.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/objective_table.h"

namespace rurirud {

struct Standard {
  const char* name;           // as given to --standard, e.g. "DO-178B"
  const char* template_file;  // relative to the program's folder
  bool do254_mode;            // the dataset is read and shown as DO-254
};

// Every standard with a framework, in the order detection prefers them.
const std::vector<Standard>& Standards();

// The standard named `name` (case does not matter), or nullptr.
const Standard* FindStandard(const std::string& name);

// The framework template and objective table of a standard, as they lie
// in `directory`.
struct FrameworkObjectives {
  const Standard* standard = nullptr;
  RootItem template_root;
  ObjectiveTable table;
};

// Loads both files; on failure gives false with `error` naming the file and the cause.
bool LoadFrameworkObjectives(const std::string& directory, const Standard& standard, FrameworkObjectives& loaded,
                             std::string& error);

// How many items of `dataset_root` have a template match in `template_root`.
long MatchedItems(const DataItem& dataset_root, const DataItem& template_root);

}  // namespace rurirud
