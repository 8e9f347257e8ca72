// Which standard a dataset file was made for, told by its applicability
// entries as the file holds them: DO-178B items carry objective values, DO-254
// items control categories only.
#pragma once

#include "dataset/data_item.h"

namespace rurirud {

struct ApplicabilityMarkings {
  long objective_values = 0;    // entries with an objective value ("Y" or "I")
  long control_categories = 0;  // entries with a control category ("1" or "2")
};

enum class MarkedStandard {
  Unknown,  // no entry marks anything: a new or empty dataset
  Do178,    // objective values: made for DO-178B (or DO-178C)
  Do254,    // control categories and not one objective value
};

// Adds the markings of `item` alone to `markings`.
void AddMarkings(const DataItem& item, ApplicabilityMarkings& markings);

// Counts the markings of `root` and every item below it.
ApplicabilityMarkings CountMarkings(const DataItem& root);

MarkedStandard StandardOf(const ApplicabilityMarkings& markings);

}  // namespace rurirud
