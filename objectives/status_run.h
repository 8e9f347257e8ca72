// Checking a dataset file against its framework's objectives: loading both and computing the status.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/compliance.h"
#include "objectives/framework_objectives.h"

namespace rurirud {

struct StatusRun {
  FrameworkObjectives framework;
  RootItem dataset;
  ComplianceReport report;
  std::vector<std::string> load_warnings;  // what the dataset's load noticed, then what its records' texts break
};

// Loads `dataset_path` and the framework of `standard_name` (empty: the
// standard DetectStandard tells, with the templates of `program_directory`),
// numbers the dataset's sections and computes the status at `level`. False
// with `error` naming the file and the cause.
bool RunStatus(const std::string& dataset_path, const std::string& standard_name, const std::string& program_directory,
               char level, StatusRun& run, std::string& error);

}  // namespace rurirud
