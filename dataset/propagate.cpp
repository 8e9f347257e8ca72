// Raising each item's applicability to cover its descendants.
#include "dataset/propagate.h"

#include <algorithm>
#include <vector>

#include "dataset/dataset_reader.h"

namespace rurirud {

void ClearObjectives(DataItem& item) {
  for (uint32_t& entry : item.applicability) entry &= ~0x0Fu;
}

void CoverDescendant(DataItem& upper, const DataItem& lower, bool do254_mode) {
  for (int i = 0; i < kApplicabilityCount; ++i) {
    const uint32_t mine = upper.applicability[i];
    const uint32_t theirs = lower.applicability[i];
    const uint32_t category = std::max(ControlCategory(mine), ControlCategory(theirs));
    const uint32_t objective = do254_mode ? 0 : std::max(ObjectiveValue(mine), ObjectiveValue(theirs));
    const uint32_t merged = MakeEntry(objective, category);
    if (merged != mine) {
      upper.applicability[i] = merged;
      upper.colour = &kRaisedColour;
    }
  }
}

void PropagateApplicability(DataItem& item, bool do254_mode) {
  if (item.child == nullptr) {
    if (do254_mode) ClearObjectives(item);
    return;
  }
  // Post-order walk with an explicit stack: an item is merged into its
  // parent once its own subtree is done. The starting item (depth 0) is
  // never raised.
  struct Frame {
    DataItem* item;
    DataItem* next_child;
  };
  std::vector<Frame> stack{{&item, item.child}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next_child != nullptr) {
      DataItem* child = top.next_child;
      top.next_child = child->next;
      if (child->child != nullptr) {
        stack.push_back({child, child->child});
        continue;
      }
      if (do254_mode) ClearObjectives(*child);
      if (stack.size() > 1) CoverDescendant(*top.item, *child, do254_mode);
      continue;
    }
    DataItem* done = top.item;
    stack.pop_back();
    if (stack.size() > 1) CoverDescendant(*stack.back().item, *done, do254_mode);
  }
}

}  // namespace rurirud
