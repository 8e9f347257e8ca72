// The standards a dataset can be made for, each with its framework template.
#pragma once

#include <string>
#include <vector>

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

}  // namespace rurirud
