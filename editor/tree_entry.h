// The editor tree's entry of an item (invalid for none): items keep the id
// of their entry, so finding it needs no search.
#pragma once

#include <wx/treebase.h>

#include "dataset/data_item.h"

namespace rurirud {

inline wxTreeItemId EntryOf(const DataItem* item) {
  return item != nullptr ? wxTreeItemId(item->tree_entry) : wxTreeItemId();
}

}  // namespace rurirud
