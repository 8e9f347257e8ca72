// The framework of a standard with its objective table, loaded from the program's folder.
#pragma once

#include <string>

#include "dataset/data_item.h"
#include "dataset/standards.h"
#include "objectives/objective_table.h"

namespace rurirud {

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

}  // namespace rurirud
