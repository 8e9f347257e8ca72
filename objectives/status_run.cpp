#include "objectives/status_run.h"

#include "dataset/load_outcome.h"
#include "dataset/template_match.h"
#include "docgen/section_numbering.h"

namespace rurirud {

const Standard* DetectStandard(const DataItem& dataset_root, const std::string& program_directory) {
  const Standard* best = nullptr;
  long best_matches = 0;
  for (const Standard& standard : Standards()) {
    RootItem framework;
    if (!LoadDatasetFile(program_directory + "/" + standard.template_file, framework.item, standard.do254_mode).ok()) {
      continue;
    }
    const long matches = MatchedItems(dataset_root, framework.item);
    if (matches > best_matches) {  // a tie keeps the earlier standard
      best = &standard;
      best_matches = matches;
    }
  }
  return best;
}

bool RunStatus(const std::string& dataset_path, const std::string& standard_name, const std::string& program_directory,
               char level, StatusRun& run, std::string& error) {
  const Standard* standard = nullptr;
  if (!standard_name.empty()) {
    standard = FindStandard(standard_name);
    if (standard == nullptr) {
      error = "unknown standard \"" + standard_name + "\"";
      return false;
    }
  }
  LoadResult loaded = LoadDatasetFile(dataset_path, run.dataset.item, standard != nullptr && standard->do254_mode);
  if (!loaded.ok()) {
    error = loaded.message;
    return false;
  }
  if (standard == nullptr) {
    standard = DetectStandard(run.dataset.item, program_directory);
    if (standard == nullptr) {
      error = dataset_path + ": no framework template in " + program_directory +
              " matches the dataset; name one with --standard";
      return false;
    }
    if (standard->do254_mode) {  // DO-254 mode reads applicability differently
      loaded = LoadDatasetFile(dataset_path, run.dataset.item, true);
      if (!loaded.ok()) {
        error = loaded.message;
        return false;
      }
    }
  }
  run.load_warnings = WarningMessages(loaded);
  if (!LoadFrameworkObjectives(program_directory, *standard, run.framework, error)) return false;
  NumberSections(run.dataset.item);
  run.report = ComputeCompliance(run.dataset.item, run.framework.template_root.item, run.framework.table, level,
                                 standard->do254_mode);
  return true;
}

}  // namespace rurirud
