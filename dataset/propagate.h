// The single steps of raising applicability: the walk over a whole tree
// (PropagateApplicability) and the reader, which takes each item as soon as
// its subtree is read, both go through them.
#pragma once

#include "dataset/data_item.h"

namespace rurirud {

// DO-254 mode keeps control categories only.
void ClearObjectives(DataItem& item);

// Lets `upper` cover the entries of its descendant `lower`; turns it green
// when that raises anything.
void CoverDescendant(DataItem& upper, const DataItem& lower, bool do254_mode);

}  // namespace rurirud
