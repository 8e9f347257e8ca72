// One walk that counts sections per document as NumberSections does, and the spelling of a number from the counts.
#include "docgen/section_ordinals.h"

#include <algorithm>

#include "docgen/section_numbering.h"

namespace rurirud {

SectionOrdinals::SectionOrdinals(size_t items) : open_{Frame{0, true}} {
  parents_.reserve(items);
  ordinals_.reserve(items);
  parents_.push_back(-1);
  ordinals_.emplace_back();
}

void SectionOrdinals::Add(int parent, const DataItem& item) {
  // As in NumberSections, without the strings.
  const int index = static_cast<int>(parents_.size());
  while (open_.back().index != parent) open_.pop_back();
  const Frame& frame = open_.back();
  parents_.push_back(parent);
  ordinals_.emplace_back();
  Frame below{index, false};
  if (frame.numbered && TakesSectionNumbers(item)) {
    below.numbered = true;
    for (int j = 0; j < kDocumentCount; ++j) {
      below.nearest[j] = frame.nearest[j];
      if (!item.documents[j]) continue;
      ordinals_.back()[j] = ++open_[static_cast<size_t>(frame.nearest[j])].given[j];
      below.nearest[j] = static_cast<int>(open_.size());
    }
  }
  open_.push_back(below);
}

SectionOrdinals::SectionOrdinals(const TraceGraph& graph) : SectionOrdinals(graph.ItemCount()) {
  constexpr size_t kAhead = 8;  // records fetched this many items ahead
  const size_t items = graph.ItemCount();
  for (size_t i = 1; i < items; ++i) {
    if (i + kAhead < items) {
      const DataItem& ahead = graph.Item(static_cast<int>(i + kAhead));
      __builtin_prefetch(&ahead.type);
      __builtin_prefetch(&ahead.documents.front());
      __builtin_prefetch(&ahead.documents.back());
    }
    Add(graph.Node(static_cast<int>(i)).parent, graph.Item(static_cast<int>(i)));
  }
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
