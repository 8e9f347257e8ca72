// Pairing the items of two baselines: by place in the tree first, then by
// unchanged text, so that an insertion does not make every later section
// read as changed.
#pragma once

#include <cstdint>
#include <vector>

#include "baseline/baseline.h"

namespace rurirud {

enum class MatchKind : uint8_t {
  None,
  Place,    // the same chain of titles and types from the root
  Text,     // the same text, found among the items left over
  Parent,   // the same title and type below a parent matched otherwise
  Children  // the same type, holding the children of the other
};

struct ItemMatch {
  std::vector<int> old_of_new;  // index into the old items, -1 for none
  std::vector<int> new_of_old;  // index into the new items, -1 for none
  std::vector<MatchKind> kind;  // per new item
  // Per new item: it stands below another parent than its old self, or its
  // order among the siblings that stayed with it changed.
  std::vector<bool> moved;
  // Per new item: paired with an old item of the same title, type and text
  // (known while matching, so that nobody compares the texts again).
  std::vector<bool> same;
};

// Linear in the items, with hash maps (no pairwise comparison).
ItemMatch MatchItems(const Baseline& old_baseline, const Baseline& new_baseline);

}  // namespace rurirud
