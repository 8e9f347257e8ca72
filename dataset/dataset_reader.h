// Reading a dataset file into an item tree.
#pragma once

#include <string>

#include "dataset/data_item.h"

namespace rurirud {

// Process-wide record of the last load failure.
struct LoadErrorRecord {
  int code = 0;
  long position = -1;  // -1: none recorded
};

LoadErrorRecord& LastLoadError();
void ClearLoadError();

// Loads `path` into `root`; returns 0 or an error code (2..13, 101..107).
// On failure the root is left empty. `do254_mode` clears objective values.
int LoadDataset(const std::string& path, DataItem& root, bool do254_mode);

// Raises each item's applicability to cover its descendants.
void PropagateApplicability(DataItem& item, bool do254_mode);

}  // namespace rurirud
