// One walk that counts sections per document as NumberSections does, and the spelling of a number from the counts.
#include "docgen/section_ordinals.h"

#include <algorithm>

#include "docgen/section_numbering.h"

namespace rurirud {

SectionOrdinals::SectionOrdinals(const DataItem& root, size_t items) {
  parents_.reserve(items);
  ordinals_.reserve(items);
  parents_.push_back(-1);
  ordinals_.emplace_back();
  // As in NumberSections: every document's numbers below one numbered
  // item run 1, 2, ... M, so one count per open item and document is the
  // whole state. The open items' frames on a stack, without recursion.
  struct Frame {
    const DataItem* item;
    int index;
    bool numbered;                                 // its children get numbers
    std::array<uint32_t, kDocumentCount> given{};  // numbers handed out below it
    std::array<int, kDocumentCount> nearest{};     // frame of the nearest numbered ancestor of its children
  };
  std::vector<Frame> stack{Frame{&root, 0, true}};
  const DataItem* item = root.child;
  while (item != nullptr) {
    const int index = static_cast<int>(parents_.size());
    Frame& frame = stack.back();
    parents_.push_back(frame.index);
    ordinals_.emplace_back();
    Frame below{item, index, false};
    if (frame.numbered && TakesSectionNumbers(*item)) {
      below.numbered = true;
      for (int j = 0; j < kDocumentCount; ++j) {
        below.nearest[j] = frame.nearest[j];
        if (!item->documents[j]) continue;
        ordinals_.back()[j] = ++stack[static_cast<size_t>(frame.nearest[j])].given[j];
        below.nearest[j] = static_cast<int>(stack.size());
      }
    }
    if (item->child != nullptr) {
      stack.push_back(below);
      item = item->child;
      continue;
    }
    // Up to the next sibling of the item or of its nearest ancestor that has one.
    while (item->next == nullptr && stack.size() > 1) {
      item = stack.back().item;
      stack.pop_back();
    }
    item = item->next;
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
