// Which objectives a dataset item serves, found through its template match.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/objective_table.h"

namespace rurirud {

// The types from the top-level item down to `item`, joined by "/"; empty for a root.
std::string TypeChain(const DataItem& item);

// The framework item whose objectives `item` has: its template match or,
// for an item the framework does not know (an author's "TBD" item), the
// match of its nearest ancestor that has one; nullptr when none has.
const DataItem* ObjectiveSource(const DataItem& item, const DataItem& template_root);

// The objectives (indexes into `table`) that `item` serves; empty when it
// serves none.
std::vector<int> ObjectivesOfItem(const DataItem& item, const DataItem& template_root, const ObjectiveTable& table);

// What the editor shows below an item's hint: a blank line, a heading and
// one line per objective the item serves ("A-3.1 (I I Y Y) description",
// the levels A to D), or "" when it serves none.
std::string ObjectivesNote(const DataItem& item, const DataItem& template_root, const ObjectiveTable& table);

}  // namespace rurirud
