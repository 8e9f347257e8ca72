#include "objectives/item_objectives.h"

#include "dataset/template_match.h"

namespace rurirud {

std::string TypeChain(const DataItem& item) {
  std::vector<const DataItem*> chain;
  for (const DataItem* a = &item; a->parent != nullptr; a = a->parent) chain.push_back(a);
  std::string text;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!text.empty()) text += '/';
    text += (*it)->type;
  }
  return text;
}

const DataItem* ObjectiveSource(const DataItem& item, const DataItem& template_root) {
  for (const DataItem* a = &item; a != nullptr && a->parent != nullptr; a = a->parent) {
    if (const DataItem* match = FindTemplateMatch(*a, template_root)) return match;
  }
  return nullptr;
}

std::vector<int> ObjectivesOfItem(const DataItem& item, const DataItem& template_root, const ObjectiveTable& table) {
  const DataItem* source = ObjectiveSource(item, template_root);
  if (source == nullptr) return {};
  auto found = table.by_chain.find(TypeChain(*source));
  return found == table.by_chain.end() ? std::vector<int>{} : found->second;
}

}  // namespace rurirud
