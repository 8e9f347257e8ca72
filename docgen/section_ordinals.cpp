// One walk that counts sections per document as NumberSections does, and the spelling of a number from the counts.
#include "docgen/section_ordinals.h"

#include <algorithm>

#include "docgen/section_numbering.h"

namespace rurirud {

template <typename ItemAt>
void SectionOrdinals::Count(size_t items, ItemAt item_at) {
  parents_.reserve(items);
  ordinals_.reserve(items);
  parents_.push_back(-1);
  ordinals_.emplace_back();
  // As in NumberSections: every document's numbers below one numbered
  // item run 1, 2, ... M, so one count per open item and document is the
  // whole state. The open items' frames on a stack, without recursion.
  struct Frame {
    int index;
    bool numbered;                                 // its children get numbers
    std::array<uint32_t, kDocumentCount> given{};  // numbers handed out below it
    std::array<int, kDocumentCount> nearest{};     // frame of the nearest numbered ancestor of its children
  };
  std::vector<Frame> stack{Frame{0, true}};
  int parent = 0;
  for (size_t i = 1; i < items; ++i) {
    const DataItem& item = item_at(i, parent);
    while (stack.back().index != parent) stack.pop_back();
    const Frame& frame = stack.back();
    parents_.push_back(parent);
    ordinals_.emplace_back();
    Frame below{static_cast<int>(i), false};
    if (frame.numbered && TakesSectionNumbers(item)) {
      below.numbered = true;
      for (int j = 0; j < kDocumentCount; ++j) {
        below.nearest[j] = frame.nearest[j];
        if (!item.documents[j]) continue;
        ordinals_.back()[j] = ++stack[static_cast<size_t>(frame.nearest[j])].given[j];
        below.nearest[j] = static_cast<int>(stack.size());
      }
    }
    stack.push_back(below);
  }
}

SectionOrdinals::SectionOrdinals(const TraceGraph& graph) {
  constexpr size_t kAhead = 8;  // records fetched this many items ahead
  const size_t items = graph.ItemCount();
  Count(items, [&](size_t i, int& parent) -> const DataItem& {
    if (i + kAhead < items) {
      const DataItem& ahead = graph.Item(static_cast<int>(i + kAhead));
      __builtin_prefetch(&ahead.type);
      __builtin_prefetch(&ahead.documents.front());
      __builtin_prefetch(&ahead.documents.back());
    }
    parent = graph.Node(static_cast<int>(i)).parent;
    return graph.Item(static_cast<int>(i));
  });
}

void SectionOrdinals::AppendNumber(int item, int document, std::string& out) const {
  if (!Numbered(item, document)) return;
  // Written from the item up, each ordinal's digits last first, then the
  // whole run turned around: no scratch, whatever the depth.
  const size_t start = out.size();
  for (int at = item; at > 0; at = parents_[static_cast<size_t>(at)]) {
    uint32_t ordinal = Ordinal(at, document);
    if (ordinal == 0) continue;
    if (out.size() > start) out += '.';
    for (; ordinal != 0; ordinal /= 10) out += static_cast<char>('0' + ordinal % 10);
  }
  std::reverse(out.begin() + static_cast<long>(start), out.end());
}

}  // namespace rurirud
