// Trace impact of a change: the items that a changed item's trace blocks
// name and the items whose trace blocks name it, in both baselines.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/item_matching.h"

namespace rurirud {

// The names in one baseline: what each item is called (the labels at the
// start of its text's lines, such as "[SR1]", and an identifier that begins
// its title, such as "TC-001") and what its trace blocks name.
class TraceIndex {
 public:
  explicit TraceIndex(const Baseline& baseline);
  // Labels of item `i`, without brackets.
  const std::vector<std::string>& LabelsOf(int i) const;
  // Names in the trace blocks of item `i`, without brackets.
  const std::vector<std::string>& TracesOf(int i) const;
  // Items that carry label `name` / whose trace blocks name `name`.
  const std::vector<int>& ItemsLabelled(const std::string& name) const;
  const std::vector<int>& ItemsTracing(const std::string& name) const;

 private:
  std::vector<std::vector<std::string>> labels_;
  std::vector<std::vector<std::string>> traces_;
  std::unordered_map<std::string, std::vector<int>> by_label_;
  std::unordered_map<std::string, std::vector<int>> by_trace_;
};

// The names of one trace text, split at commas, semicolons and white space.
std::vector<std::string> TraceNames(std::string_view trace);

// The labels that begin the lines of an item's text and its title.
std::vector<std::string> ItemLabels(const DataItem& item);

// The other end of a trace link.
struct TraceParty {
  int new_item = -1;   // -1: not in the new baseline (or a name outside the dataset)
  int old_item = -1;   // -1: not in the old baseline
  std::string name;    // the name that links the two
  bool in_old = false; // the link exists in the old baseline
  bool in_new = false; // ... and in the new one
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
// where it has none).
TraceImpact ImpactOf(int new_item, int old_item, const TraceIndex& old_index, const TraceIndex& new_index,
                     const ItemMatch& match);

}  // namespace rurirud
