// The dataset file bytes an item tree saves as, for comparing trees in tests.
#pragma once

#include <string>

#include "dataset/data_item.h"

namespace rurirud::testing {

// The bytes that WriteItems gives for `item` and its following siblings at
// `depth` (for the root: the whole tree).
std::string WrittenBytes(const DataItem& item, int depth = 0);

}  // namespace rurirud::testing
