/*
 * Holds the built-in list of frameworks, finds one by name and loads its template and objective
 * table. The objective table's path is derived from the template's, so an entry of the list needs
 * just the template file. MatchedItems measures how well a dataset fits a loaded template.
 */
#include "objectives/standards.h"

#include <cctype>

#include "dataset/load_outcome.h"
#include "dataset/template_match.h"

namespace rurirud {

const std::vector<Standard>& Standards() {
  static const std::vector<Standard> standards{
      {"DO-178B", ".template.xml", false},
      {"DO-254", ".template254.xml", true},
      {"DO-178C", "do178c/.template.xml", false},
  };
  return standards;
}

const Standard* FindStandard(const std::string& name) {
  for (const Standard& standard : Standards()) {
    const std::string known = standard.name;
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) {
      // Only the given name is raised to upper case, so names in Standards() must be written in
      // capitals: "do-178b" then finds "DO-178B". The cast keeps negative char values away from
      // toupper.
      same = same && std::toupper(static_cast<unsigned char>(name[i])) == known[i];
    }
    if (same) return &standard;
  }
  return nullptr;
}

bool LoadFrameworkObjectives(const std::string& directory, const Standard& standard, FrameworkObjectives& loaded,
                             std::string& error) {
  // Set before either file is read, so after a failure `loaded` may be partly filled.
  loaded.standard = &standard;
  const std::string template_path = directory + "/" + standard.template_file;
  const LoadResult template_load = LoadDatasetFile(template_path, loaded.template_root.item, standard.do254_mode);
  if (!template_load.ok()) {
    error = "the " + std::string(standard.name) + " framework template: " + template_load.message;
    return false;
  }
  return LoadObjectiveTable(ObjectiveTablePathFor(template_path), loaded.table, error);
}

long MatchedItems(const DataItem& dataset_root, const DataItem& template_root) {
  long matched = 0;
  std::vector<const DataItem*> stack;
  // Starts at the children, so the root itself is not counted.
  for (const DataItem* c = dataset_root.child; c != nullptr; c = c->next) stack.push_back(c);
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (FindTemplateMatch(*item, template_root) == nullptr) continue;  // nothing below can match
    ++matched;
    for (const DataItem* c = item->child; c != nullptr; c = c->next) stack.push_back(c);
  }
  return matched;
}

}  // namespace rurirud
