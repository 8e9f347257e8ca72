// Trace impact of a change: the items that a changed item's trace blocks
// name and the items whose trace blocks name it, in both baselines.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/item_matching.h"

namespace rurirud {

// Which items of one baseline carry some names as labels (at the start of
// a line of their text, such as "[SR1]", or beginning their title, such as
// "TC-001") and which name them in their trace blocks. Only the names asked
// for are kept, so that a few changed items do not index a whole dataset.
// As in generation, only traceable items (type beginning with "TBD") take
// part.
class TraceIndex {
 public:
  TraceIndex(const Baseline& baseline, const std::unordered_set<std::string_view>& names);
  const std::vector<int>& ItemsLabelled(std::string_view name) const;
  const std::vector<int>& ItemsTracing(std::string_view name) const;

 private:
  std::unordered_map<std::string_view, std::vector<int>> by_label_;
  std::unordered_map<std::string_view, std::vector<int>> by_trace_;
};

// The names of one trace text, split at commas, semicolons and white space.
std::vector<std::string> TraceNames(std::string_view trace);

// The labels that begin the lines of an item's text and its title.
std::vector<std::string> ItemLabels(const DataItem& item);

// The names in every trace block of a text.
std::vector<std::string> TracedNames(std::string_view text);

// The other end of a trace link.
struct TraceParty {
  int new_item = -1;    // -1: not in the new baseline (or a name outside the dataset)
  int old_item = -1;    // -1: not in the old baseline
  std::string name;     // the name that links the two
  bool in_old = false;  // the link exists in the old baseline
  bool in_new = false;  // ... and in the new one
};

struct TraceImpact {
  int new_item = -1;
  int old_item = -1;
  std::vector<TraceParty> names;     // what its trace blocks name; items or names outside the dataset
  std::vector<TraceParty> named_by;  // items whose trace blocks name it
};

// An item whose changes call for a trace review: traceable like generation
// takes it (its type begins with "TBD") and a requirement, design or test
// item (the requirements, design or verification flag) or one that traces.
bool TraceReviewed(const DataItem& item);

// The impact of one changed item, given by its index on either side (-1
// where it has none). The indexes must hold the item's labels and traced
// names.
TraceImpact ImpactOf(int new_item, int old_item, const Baseline& old_baseline, const Baseline& new_baseline,
                     const TraceIndex& old_index, const TraceIndex& new_index, const ItemMatch& match);

}  // namespace rurirud
