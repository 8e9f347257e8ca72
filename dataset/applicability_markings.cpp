// Which standard a dataset file was made for, told by its applicability
// entries as the file holds them.
#include "dataset/applicability_markings.h"

#include <vector>

namespace rurirud {

void AddMarkings(const DataItem& item, ApplicabilityMarkings& markings) {
  for (uint32_t entry : item.applicability) {
    if (ObjectiveValue(entry) != 0) ++markings.objective_values;
    if (ControlCategory(entry) != 0) ++markings.control_categories;
  }
}

ApplicabilityMarkings CountMarkings(const DataItem& root) {
  ApplicabilityMarkings markings;
  std::vector<const DataItem*> stack{&root};  // no recursion: trees may be deep
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    AddMarkings(*item, markings);
    for (const DataItem* child = item->child; child != nullptr; child = child->next) stack.push_back(child);
  }
  return markings;
}

MarkedStandard StandardOf(const ApplicabilityMarkings& markings) {
  // The DO-254 framework has no objective value at all, the DO-178B and
  // DO-178C ones have them on most items; an author rarely clears them all.
  if (markings.objective_values > 0) return MarkedStandard::Do178;
  if (markings.control_categories > 0) return MarkedStandard::Do254;
  return MarkedStandard::Unknown;
}

}  // namespace rurirud
