// Section numbers of a whole tree kept as one ordinal per item and document, spelt out only when asked for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "trace/trace_graph.h"

namespace rurirud {

// The numbers NumberSections would give, without writing them into the
// items: for a caller that needs the numbers of a few items of a large
// tree, such as a report of findings. Items are numbered as the trace
// graph numbers them (writing order, the root 0). One pass, no string per
// item; a number is spelt out from its item's ordinal and those of its
// numbered ancestors.
class SectionOrdinals {
 public:
  // Reads the items of the graph's tree in order, a few ahead.
  explicit SectionOrdinals(const TraceGraph& graph);
  // Empty, for Add: the root only; room for `items` items (the root too).
  explicit SectionOrdinals(size_t items = 0);
  // The next item in writing order, below the item numbered `parent`.
  void Add(int parent, const DataItem& item);

  // The item has a section number in document `document`.
  bool Numbered(int item, int document) const { return Ordinal(item, document) != 0; }
  // Appends the item's number there ("6.2"); nothing when it has none.
  void AppendNumber(int item, int document, std::string& out) const;

 private:
  uint32_t Ordinal(int item, int document) const {
    return ordinals_[static_cast<size_t>(item)][static_cast<size_t>(document)];
  }

  // The open items' frames: every document's numbers below one numbered
  // item run 1, 2, ... M, so one count per open item and document is the
  // whole state.
  struct Frame {
    int index;
    bool numbered;                                 // its children get numbers
    std::array<uint32_t, kDocumentCount> given{};  // numbers handed out below it
    std::array<int, kDocumentCount> nearest{};     // frame of the nearest numbered ancestor of its children
  };
  std::vector<Frame> open_;
  std::vector<int> parents_;  // -1 for the root
  // 0: no number in that document; k: the k-th numbered section below the
  // nearest ancestor numbered in it.
  std::vector<std::array<uint32_t, kDocumentCount>> ordinals_;
};

}  // namespace rurirud
