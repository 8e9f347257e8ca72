#include "dataset/prune.h"

#include <unordered_set>
#include <vector>

namespace rurirud {
namespace {

bool NeededSomewhere(const DataItem& item) {
  for (uint32_t entry : item.applicability) {
    if (entry != 0) return true;
  }
  return false;
}

void DeleteItem(DataItem* doomed) {
  doomed->next = nullptr;
  FreeSubtree(doomed);  // its descendants; the record itself follows
  delete doomed;
}

}  // namespace

void PruneToLevel(DataItem* parent, int target_entry) {
  if (parent == nullptr || target_entry < 0 || target_entry >= kApplicabilityCount) return;
  // Items whose children are still to be examined; an explicit stack keeps
  // the walk off the call stack whatever the depth of the tree.
  std::vector<DataItem*> pending{parent};
  // Items already given the pruned colour by this pass, with all their
  // ancestors: marking stops there, so many removals stay linear.
  std::unordered_set<const DataItem*> marked;
  while (!pending.empty()) {
    DataItem* p = pending.back();
    pending.pop_back();
    DataItem* last_kept = nullptr;
    bool removed_any = false;
    DataItem* c = p->child;
    while (c != nullptr) {
      DataItem* following = c->next;
      if (c->applicability[target_entry] != 0 || !NeededSomewhere(*c)) {
        pending.push_back(c);
        last_kept = c;
      } else {
        c->parent = nullptr;
        DeleteItem(c);
        if (last_kept != nullptr) {
          last_kept->next = following;
        } else {
          p->child = following;
        }
        removed_any = true;
      }
      c = following;
    }
    if (removed_any) {
      for (DataItem* up = p; up != nullptr && marked.insert(up).second; up = up->parent) {
        up->colour = &kPrunedColour;
      }
    }
  }
}

}  // namespace rurirud
