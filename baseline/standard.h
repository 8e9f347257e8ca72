// Which standard a dataset was grown for, told from its items.
#pragma once

#include "dataset/data_item.h"

namespace rurirud {

enum class Standard { Unknown, Do178b, Do178c, Do254 };

// "DO-178B", "DO-178C", "DO-254" or "unknown".
const char* StandardName(Standard standard);

// The dataset file does not record its standard, so it is told from what the
// frameworks leave in every dataset: the document identifiers in the
// front-matter group (PHAC_Identifier and the other hardware codes only in DO-254
// datasets) and the DO-178C framework's root. Unknown when nothing tells.
Standard DetectStandard(const DataItem& root);

// Two datasets can be compared unless each tells a different standard.
bool StandardsComparable(Standard a, Standard b);

}  // namespace rurirud
