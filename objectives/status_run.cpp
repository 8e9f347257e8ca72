/*
 * Runs one compliance check from dataset file to report. The standard is either named by the
 * caller or detected from the loaded dataset, and it then decides the reading mode, the template
 * and the objective table. Each failure returns at once with `error` set, leaving `run` with
 * whatever was filled so far.
 */
#include "objectives/status_run.h"

#include "dataset/load_outcome.h"
#include "docgen/section_numbering.h"

namespace rurirud {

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
  // Without a named standard this first load uses the ordinary mode, which is enough to detect
  // one.
  LoadResult loaded = LoadDatasetFile(dataset_path, run.dataset.item, standard != nullptr && standard->do254_mode);
  if (!loaded.ok()) {
    error = loaded.message;
    return false;
  }
  if (standard == nullptr) {
    FrameworkTemplates templates(program_directory);
    const StandardDetection found = DetectStandard(run.dataset.item, loaded.markings, &templates);
    // The objectives of an item come through its template match: a
    // dataset that no framework of its mode matches has none to check.
    if (found.basis == StandardBasis::Untold || found.basis == StandardBasis::ModeOnly) {
      error = dataset_path + ": no framework template in " + program_directory +
              " matches the dataset; name one with --standard";
      return false;
    }
    standard = found.standard;
    if (standard->do254_mode) {  // DO-254 mode reads applicability differently
      // Replaces both the dataset and `loaded`, so the warnings gathered below belong to the load
      // in use.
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
  // Appended after load_warnings was assigned above; the other order would lose them.
  for (const std::string& problem : run.report.record_problems)
    run.load_warnings.push_back(dataset_path + ": " + problem);
  return true;
}

}  // namespace rurirud
