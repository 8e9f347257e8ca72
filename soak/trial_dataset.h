// The large, deterministic datasets the kill trials save: every version
// differs from the one before in every item's text, so a file made of parts
// of two versions can never pass for either.
#pragma once

#include <string>

#include "dataset/data_item.h"

namespace rurirud::soak {

struct TrialSize {
  int items = 4000;
  int text_bytes = 400;
};

// Replaces the tree below `root` with version `version`.
void FillVersion(DataItem& root, long version, const TrialSize& size);

// The bytes of a dataset file of `version`, as WriteItems writes them.
std::string VersionBytes(long version, const TrialSize& size);

}  // namespace rurirud::soak
