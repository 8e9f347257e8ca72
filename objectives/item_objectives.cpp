/*
 * Finds the objectives of a dataset item by way of the framework template. The item, or failing
 * that its nearest ancestor with a match, leads to a template item, whose chain of types is the
 * key into the table's by_chain map. The indexes found there select the objectives that the note
 * lists.
 */
#include "objectives/item_objectives.h"

#include "dataset/template_match.h"

namespace rurirud {

std::string TypeChain(const DataItem& item) {
  std::vector<const DataItem*> chain;
  // The walk stops before the item without a parent, so the root's type is not part of the chain.
  // It runs upward, hence the reversed reading below: type b under a top-level a gives "a/b".
  for (const DataItem* a = &item; a->parent != nullptr; a = a->parent) chain.push_back(a);
  std::string text;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!text.empty()) text += '/';
    text += (*it)->type;
  }
  return text;
}

const DataItem* ObjectiveSource(const DataItem& item, const DataItem& template_root) {
  // Starts with the item itself, so its own match wins over that of an ancestor. The root is never
  // tried.
  for (const DataItem* a = &item; a != nullptr && a->parent != nullptr; a = a->parent) {
    if (const DataItem* match = FindTemplateMatch(*a, template_root)) return match;
  }
  return nullptr;
}

std::vector<int> ObjectivesOfItem(const DataItem& item, const DataItem& template_root, const ObjectiveTable& table) {
  const DataItem* source = ObjectiveSource(item, template_root);
  if (source == nullptr) return {};
  // The key is built from the template item, not from the dataset item, because an item without a
  // match of its own has a chain the table does not list.
  auto found = table.by_chain.find(TypeChain(*source));
  return found == table.by_chain.end() ? std::vector<int>{} : found->second;
}

std::string ObjectivesNote(const DataItem& item, const DataItem& template_root, const ObjectiveTable& table) {
  const std::vector<int> objectives = ObjectivesOfItem(item, template_root, table);
  if (objectives.empty()) return "";
  std::string note =
      "\n\nObjectives this item serves (what levels A, B, C and D ask: I with independence, "
      "Y yes, - not required):";
  for (int index : objectives) {
    const Objective& objective = table.objectives[static_cast<size_t>(index)];
    note += "\n" + objective.id + " (";
    for (size_t level = 0; level < objective.levels.size(); ++level) {
      if (level > 0) note += ' ';
      note += objective.levels[level];
    }
    note += ") " + objective.description;
    if (objective.ToConfirm()) note += std::string(" (") + kToConfirmMark + ")";
  }
  return note;
}

}  // namespace rurirud
