/*
 * Pairs dataset items with template items by comparing the types along their parent chains.
 * MatchedItems walks the dataset from the top with a stack and asks FindTemplateMatch about each
 * item it reaches. That climbs from the item to the root, then descends the template one level per
 * type.
 */
#include "dataset/template_match.h"

#include <vector>

namespace rurirud {

const DataItem* FindTemplateMatch(const DataItem& item, const DataItem& template_root) {
  if (template_root.child == nullptr || item.parent == nullptr) return nullptr;
  // The chain below the root, from the item upwards.
  const DataItem* chain[kMaxTemplateChain];
  int length = 0;
  for (const DataItem* a = &item; a->parent != nullptr; a = a->parent) {
    if (length + 1 >= kMaxTemplateChain) return nullptr;  // the root makes one more
    chain[length++] = a;
  }
  const DataItem* candidates = template_root.child;
  // The chain was stored item first, so counting down starts at the top level. The first sibling
  // of equal type is taken for good: later ones are not tried if its children fail.
  for (int k = length - 1; k >= 0; --k) {
    const DataItem* found = nullptr;
    for (const DataItem* c = candidates; c != nullptr; c = c->next) {
      if (c->type == chain[k]->type) {
        found = c;
        break;
      }
    }
    if (found == nullptr) return nullptr;
    if (k == 0) return found;
    candidates = found->child;
  }
  return nullptr;
}

long MatchedItems(const DataItem& dataset_root, const DataItem& template_root) {
  long matched = 0;
  std::vector<const DataItem*> stack;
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
