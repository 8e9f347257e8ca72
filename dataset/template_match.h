// Finding an item's counterpart in the framework: the chain of types from the root.
#pragma once

#include "dataset/data_item.h"

namespace rurirud {

// Longest chain from an item up to the root (both included) that template
// matching follows; longer chains have no match.
constexpr int kMaxTemplateChain = 32;

// The framework item reached by following the types of the item's ancestors
// from the top; nullptr for the root, for chains that are too long, or when
// some type has no counterpart.
const DataItem* FindTemplateMatch(const DataItem& item, const DataItem& template_root);

// How many items of `dataset_root` have a template match in `template_root`.
long MatchedItems(const DataItem& dataset_root, const DataItem& template_root);

}  // namespace rurirud
