// Section numbers of every item in each of the fourteen documents, and the
// compact index of the tree that the document writers walk.
#pragma once

#include <cstdint>
#include <vector>

#include "dataset/data_item.h"

namespace rurirud {

// Gives every item below `parent` (normally the dataset root) its section
// number and depth in each of the fourteen documents. Within one document a
// number is never given twice, so numbers run in the order and nesting in
// which WriteSections writes the sections. The sets of numbers used in this
// build (one per document) live only during the call, kept as one count per
// numbered item (see the .cpp).
void NumberSections(DataItem& parent);

// Whether an item whose parent's children are numbered takes section
// numbers itself (and numbers its own children): figures and the project's
// overall information do not.
bool TakesSectionNumbers(const DataItem& item);

// The items below one parent in writing order, compact, so that the
// fourteen documents of a build walk a small array instead of the tree.
struct SectionIndexEntry {
  const DataItem* item;
  uint32_t end;        // index just after the item's subtree
  uint16_t documents;  // bit j set: the item carries flag j
  // One bit each, so that an entry takes 16 bytes.
  bool figure : 1;
  bool traceable : 1;       // type begins with "TBD"
  bool may_hold_block : 1;  // text holds "<docbook>" in some letter case
};
std::vector<SectionIndexEntry> BuildSectionIndex(const DataItem& parent);

// NumberSections that also gives the index of the whole tree (one walk).
void NumberSections(DataItem& parent, std::vector<SectionIndexEntry>* index);

}  // namespace rurirud
