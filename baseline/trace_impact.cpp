// The trace impact of a changed item, from the trace graphs of both baselines.
#include "baseline/trace_impact.h"

#include <algorithm>
#include <set>
#include <utility>

#include "dataset/data_item.h"

namespace rurirud {

namespace {

const IndexRun<int> kNoItems;

// A run searched like the sorted list it is.
bool HasItem(IndexRun<int> items, int item) { return std::binary_search(items.begin(), items.end(), item); }

// The names an item gives in one direction: what its trace blocks list,
// or the labels it carries; none for an item missing from a side.
std::vector<std::string_view> GivenNames(const TraceGraph& graph, int item, bool traced) {
  std::vector<std::string_view> names;
  if (item < 0) return names;
  if (traced) {
    for (const TraceReference& reference : graph.References(item)) names.push_back(graph.Name(reference.name));
  } else {
    for (int label : graph.Labels(item)) names.push_back(graph.Name(label));
  }
  return names;
}

// The items that carry (or list) a name in one graph.
IndexRun<int> ItemsBy(const TraceGraph& graph, std::string_view name, bool carrying) {
  const int index = graph.FindName(name);
  if (index < 0) return kNoItems;
  return carrying ? graph.Carriers(index) : graph.Referrers(index);
}

}  // namespace

bool TraceReviewed(const DataItem& item) {
  if (item.type.compare(0, 3, "TBD") != 0) return false;
  // An opening tag alone is enough here, even where TraceBlocks would find no closed block.
  return item.documents[kRequirements] || item.documents[kDesign] || item.documents[kVerification] ||
         item.text.find("<trace>") != std::string::npos;
}

// One baseline's view of a changed item: the item there and the names it
// gives in the direction at hand (its traced names, or its labels).
struct TraceLinks::Side {
  const TraceGraph* graph = nullptr;
  int self = -1;  // -1: the item is not in this baseline
  bool old_side = false;
  std::vector<std::string_view> names;  // views into the graph's names
  std::unordered_set<std::string_view> given;

  Side(const TraceGraph& of, int item, bool old, std::vector<std::string_view> its_names)
      : graph(&of), self(item), old_side(old), names(std::move(its_names)) {
    for (std::string_view name : names) given.insert(name);
  }
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;
  bool Gives(std::string_view name) const { return self >= 0 && given.count(name) != 0; }
};

TraceLinks::TraceLinks(const Baseline& old_baseline, const Baseline& new_baseline, const ItemMatch& match,
                       const std::vector<std::pair<int, int>>& changed)
    : old_baseline_(old_baseline),
      new_baseline_(new_baseline),
      match_(match),
      old_graph_(old_baseline.root.item),
      new_graph_(new_baseline.root.item) {
  auto in_both = [this](IndexRun<int> old_items, IndexRun<int> new_items) {
    long count = 0;
    for (int o : old_items) {
      const int n = match_.new_of_old[o];
      if (n >= 0 && HasItem(new_items, n)) ++count;
    }
    return count;
  };
  auto count = [&](std::string_view name) {
    if (labelled_in_both_.count(name) != 0) return;
    labelled_in_both_[name] = in_both(ItemsBy(old_graph_, name, true), ItemsBy(new_graph_, name, true));
    tracing_in_both_[name] = in_both(ItemsBy(old_graph_, name, false), ItemsBy(new_graph_, name, false));
  };
  for (const auto& item : changed) {
    for (const TraceGraph* graph : {&new_graph_, &old_graph_}) {
      const int index = graph == &new_graph_ ? item.first : item.second;
      for (bool traced : {true, false}) {
        for (std::string_view name : GivenNames(*graph, index, traced)) count(name);
      }
    }
  }
}

IndexRun<int> TraceLinks::Others(Direction direction, const Side& side, std::string_view name) const {
  return ItemsBy(*side.graph, name, direction == Direction::Names);
}

long TraceLinks::InBoth(Direction direction, std::string_view name) const {
  const auto& counts = direction == Direction::Names ? labelled_in_both_ : tracing_in_both_;
  auto found = counts.find(name);
  return found == counts.end() ? 0 : found->second;
}

// Whether one side of the changed item holds the link to `party`; looked up
// in the side's sorted list rather than found by walking it.
bool TraceLinks::Links(Direction direction, const Side& side, const TraceParty& party) const {
  if (!side.Gives(party.name)) return false;
  const IndexRun<int> items = Others(direction, side, party.name);
  if (party.new_item < 0 && party.old_item < 0) return items.empty();
  const int at = side.old_side ? party.old_item : party.new_item;
  return at >= 0 && at != side.self && HasItem(items, at);
}

// How many parties one name gives, both baselines together, counted from
// the sizes of its lists: the items on either side, less the matched pairs
// that stand on both, less the changed item itself, plus, for a traced
// name, the name alone when some side has no item for it.
long TraceLinks::PartiesVia(Direction direction, const Side& old_side, const Side& new_side,
                            std::string_view name) const {
  const bool in_old = old_side.Gives(name);
  const bool in_new = new_side.Gives(name);
  const IndexRun<int> old_items = in_old ? Others(direction, old_side, name) : kNoItems;
  const IndexRun<int> new_items = in_new ? Others(direction, new_side, name) : kNoItems;
  long count = static_cast<long>(old_items.size() + new_items.size());
  if (in_old && in_new) count -= InBoth(direction, name);
  const bool self = HasItem(old_items, old_side.self) || HasItem(new_items, new_side.self);
  const bool outside =
      direction == Direction::Names && ((in_old && old_items.empty()) || (in_new && new_items.empty()));
  return count - (self ? 1 : 0) + (outside ? 1 : 0);
}

// The first parties in the order of the old baseline's names, then the new
// one's; the walk stops when the list is full, so that a name shared by
// many items costs no more than the parties shown (each list is walked at
// most once, and skips only what it already gave).
void TraceLinks::Collect(Direction direction, const Side& old_side, const Side& new_side,
                         std::vector<TraceParty>& shown, long& left_out) const {
  std::set<std::pair<long, std::string_view>> seen;
  auto add = [&](int n, int o, std::string_view name) {
    const long id = n >= 0 ? n : (o >= 0 ? -1L - o : 0x7fffffffL);
    if (seen.emplace(id, name).second) shown.push_back(TraceParty{n, o, std::string(name), false, false});
  };
  for (const Side* side : {&old_side, &new_side}) {
    if (side->self < 0) continue;
    for (std::string_view name : side->names) {
      if (shown.size() >= kShownTraceParties) break;
      const IndexRun<int> items = Others(direction, *side, name);
      if (items.empty() && direction == Direction::Names) add(-1, -1, name);
      for (int i : items) {
        if (shown.size() >= kShownTraceParties) break;
        if (i == side->self) continue;
        const int n = side->old_side ? match_.new_of_old[i] : i;
        const int o = side->old_side ? i : match_.old_of_new[i];
        add(n, o, name);
      }
    }
  }
  for (TraceParty& party : shown) {
    party.in_old = Links(direction, old_side, party);
    party.in_new = Links(direction, new_side, party);
  }
  long total = 0;
  std::unordered_set<std::string_view> counted;
  for (const Side* side : {&old_side, &new_side}) {
    if (side->self < 0) continue;
    for (std::string_view name : side->names) {
      if (counted.insert(name).second) total += PartiesVia(direction, old_side, new_side, name);
    }
  }
  left_out = total - static_cast<long>(shown.size());
}

TraceImpact TraceLinks::ImpactOf(int new_item, int old_item) const {
  TraceImpact impact;
  impact.new_item = new_item;
  impact.old_item = old_item;
  Collect(Direction::Names, Side(old_graph_, old_item, true, GivenNames(old_graph_, old_item, true)),
          Side(new_graph_, new_item, false, GivenNames(new_graph_, new_item, true)), impact.names,
          impact.names_left_out);
  Collect(Direction::NamedBy, Side(old_graph_, old_item, true, GivenNames(old_graph_, old_item, false)),
          Side(new_graph_, new_item, false, GivenNames(new_graph_, new_item, false)), impact.named_by,
          impact.named_by_left_out);
  return impact;
}

}  // namespace rurirud
