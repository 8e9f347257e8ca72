// The trace the editor shows below an item's hint: the labels it carries,
// what it traces to and what traces to it, kept current over the commits.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dataset/data_item.h"
#include "trace/trace_graph.h"

namespace rurirud {

// At most this many items are listed per direction; the others are counted.
constexpr std::size_t kTraceNoteListed = 20;

// The trace graph of the dataset as the editor changes it. The graph is
// built at the first note asked for; a commit then reads only the committed
// item again, so that a selection costs the same on a dataset of any size.
// Adding or deleting items drops the graph, to be built at the next note.
class EditorTrace {
 public:
  // `root` and its items must outlive this; TreeChanged must come before
  // any item of it is freed.
  explicit EditorTrace(const DataItem& root);
  ~EditorTrace();

  // After a commit that may have given the item another text or title.
  void ItemChanged(const DataItem& item);
  // After items were added to the tree or unlinked from it.
  void TreeChanged();

  // What follows the hint (and its objectives) of `item`: a blank line, its
  // labels, the items it traces to and the items that trace to it, each
  // with its label and title; names no item carries are listed as outside
  // references or as names of nothing. "" for an item that is not traceable,
  // and for one of no traced kind without any trace.
  std::string Note(const DataItem& item);

 private:
  // A committed item's facts as they are now, in its own strings.
  struct Facts {
    TraceKind kind = TraceKind::kNotTraceable;
    std::vector<std::string> labels;                  // each once
    std::vector<std::pair<std::string, bool>> names;  // each once; true: written "[NAME]"
  };
  // An item's facts now, as views of the graph's names or of its Facts.
  struct View {
    TraceKind kind = TraceKind::kNotTraceable;
    std::vector<std::string_view> labels;
    std::vector<TracedName> names;
  };

  void BuildGraph();
  void Forget(int item);
  View ViewOf(int item) const;
  std::vector<int> CarriersNow(std::string_view name, int except) const;
  std::vector<int> ReferrersNow(const std::vector<std::string_view>& labels, int except) const;
  std::string Entry(int item, std::string_view via_label) const;
  void CountStems(const std::vector<std::string_view>& labels, int change);
  bool NamedLikeALabel(std::string_view name) const;

  const DataItem& root_;
  std::unique_ptr<TraceGraph> graph_;
  std::unordered_map<const DataItem*, int> index_of_;  // graph item of each item
  std::vector<char> changed_flags_;                    // by graph item: committed since the build
  std::unordered_map<int, Facts> changed_;
  // Per name, the committed items that now carry it or list it.
  std::unordered_map<std::string, std::vector<int>> changed_carriers_, changed_referrers_;
  // Per stem ("SR" of "SR12"), how many labels of the items now have it.
  std::unordered_map<std::string, int> stem_counts_;
  ItemTraceFacts scratch_;
};

}  // namespace rurirud
