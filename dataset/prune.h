// Removing the items that a lower assurance level does not need.
#pragma once

#include "dataset/data_item.h"

namespace rurirud {

// Prunes the subtree of `parent` to applicability entry `target_entry` (0..7).
void PruneToLevel(DataItem* parent, int target_entry);

}  // namespace rurirud
