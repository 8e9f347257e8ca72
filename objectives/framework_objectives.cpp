/*
 * Loads a standard's framework template from a folder, then the objective table whose path is
 * derived from the template's, and stops at the first failure.
 */
#include "objectives/framework_objectives.h"

#include "dataset/load_outcome.h"

namespace rurirud {

bool LoadFrameworkObjectives(const std::string& directory, const Standard& standard, FrameworkObjectives& loaded,
                             std::string& error) {
  loaded.standard = &standard;
  const std::string template_path = directory + "/" + standard.template_file;
  const LoadResult template_load = LoadDatasetFile(template_path, loaded.template_root.item, standard.do254_mode);
  if (!template_load.ok()) {
    error = "the " + std::string(standard.name) + " framework template: " + template_load.message;
    return false;
  }
  // The table loader puts its own path and cause into `error`, so nothing is added here.
  return LoadObjectiveTable(ObjectiveTablePathFor(template_path), loaded.table, error);
}

}  // namespace rurirud
