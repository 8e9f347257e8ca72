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
#include "trace/trace_graph.h"

namespace rurirud {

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
  long names_left_out = 0;           // parties beyond the first kShownTraceParties of each list
  long named_by_left_out = 0;
};

// Each list of an impact shows at most this many parties and counts the
// others: a label that thousands of items share would otherwise make the
// report grow with the square of the items.
constexpr size_t kShownTraceParties = 20;

// An item whose changes call for a trace review: traceable like generation
// takes it (its type begins with "TBD") and a requirement, design or test
// item (the requirements, design or verification flag) or one that traces.
bool TraceReviewed(const DataItem& item);

// The trace links of two baselines, from the trace graph of each, so that
// the impact of each changed item costs the names it gives and the parties
// it shows, not the items that share its names. `changed` holds the changed
// items as (new index, old index) pairs, -1 where a side has none: the
// links that both baselines hold are counted for their names only.
class TraceLinks {
 public:
  TraceLinks(const Baseline& old_baseline, const Baseline& new_baseline, const ItemMatch& match,
             const std::vector<std::pair<int, int>>& changed);

  // The impact of one changed item, given by its index on either side (-1
  // where it has none); its labels and traced names must be among the
  // names indexed. A party is an item and the name that links it (or a
  // name no item carries), listed once whichever baselines hold the link.
  TraceImpact ImpactOf(int new_item, int old_item) const;

 private:
  enum class Direction { Names, NamedBy };
  struct Side;

  IndexRun<int> Others(Direction direction, const Side& side, std::string_view name) const;
  long InBoth(Direction direction, std::string_view name) const;
  bool Links(Direction direction, const Side& side, const TraceParty& party) const;
  long PartiesVia(Direction direction, const Side& old_side, const Side& new_side, std::string_view name) const;
  void Collect(Direction direction, const Side& old_side, const Side& new_side, std::vector<TraceParty>& shown,
               long& left_out) const;

  const Baseline& old_baseline_;
  const Baseline& new_baseline_;
  const ItemMatch& match_;
  TraceGraph old_graph_;
  TraceGraph new_graph_;
  // Per name: the items that carry it (or trace it) in both baselines as
  // one matched pair, which a union of the two sides counts once.
  std::unordered_map<std::string_view, long> labelled_in_both_;
  std::unordered_map<std::string_view, long> tracing_in_both_;
};

}  // namespace rurirud
