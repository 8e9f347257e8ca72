#include "docgen/section_numbering.h"

#include <array>
#include <string>
#include <string_view>

#include "docgen/text_conversion.h"

namespace rurirud {

namespace {

// Scanned once per build here, not once per document the item stands in.
bool MayHoldBlock(const DataItem& item) { return MayHoldDocBookBlock(item.text); }

void ClearNumbers(DataItem& item) {
  for (int j = 0; j < kDocumentCount; ++j) {
    item.section_numbers[j].clear();
    item.section_depths[j] = 0;
  }
}

}  // namespace

void NumberSections(DataItem& parent) { NumberSections(parent, nullptr); }

bool TakesSectionNumbers(const DataItem& item) {
  const std::string_view type = item.type;
  return type != "Figure" && type != "Project_Overall_Information";
}

void NumberSections(DataItem& parent, std::vector<SectionIndexEntry>* index) {
  // One frame per item on the path from `parent` down. For every document
  // the numbers handed out directly below one numbered item (or the top)
  // are always 1, 2, ... M without a gap, because every list that numbers
  // below it takes the smallest number not yet used there; so a count per
  // frame stands for the set of numbers used, and no number is looked up.
  // The walk also visits the subtrees that get no numbers (front matter,
  // figures), to clear numbers left from an earlier build and to index them.
  struct Frame {
    DataItem* next_child;
    size_t owner;   // index entry of this item, or SIZE_MAX
    bool numbered;  // children get numbers
    DataItem* item;
    std::array<int, kDocumentCount> given{};    // numbers handed out below this item
    std::array<int, kDocumentCount> nearest{};  // frame of the nearest numbered ancestor of the children
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{parent.child, SIZE_MAX, true, &parent});
  std::string number;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    DataItem* child = frame.next_child;
    if (child == nullptr) {
      if (index != nullptr && frame.owner != SIZE_MAX) (*index)[frame.owner].end = static_cast<uint32_t>(index->size());
      stack.pop_back();
      continue;
    }
    frame.next_child = child->next;
    ClearNumbers(*child);
    const bool figure = child->type == "Figure";
    size_t owner = SIZE_MAX;
    if (index != nullptr) {
      SectionIndexEntry entry{child, 0, 0, figure, child->type.compare(0, 3, "TBD") == 0, MayHoldBlock(*child)};
      for (int j = 0; j < kDocumentCount; ++j) {
        if (child->documents[j]) entry.documents = static_cast<uint16_t>(entry.documents | (1u << j));
      }
      owner = index->size();
      index->push_back(entry);
    }
    Frame below{child->child, owner, false, child};
    if (frame.numbered && TakesSectionNumbers(*child)) {
      below.numbered = true;
      const int child_frame = static_cast<int>(stack.size());
      for (int j = 0; j < kDocumentCount; ++j) {
        below.nearest[j] = frame.nearest[j];
        if (!child->documents[j]) continue;
        Frame& ancestor = stack[static_cast<size_t>(frame.nearest[j])];
        const int counter = ++ancestor.given[j];
        if (frame.nearest[j] == 0) {
          number = std::to_string(counter);
          child->section_depths[j] = 1;
        } else {
          number = ancestor.item->section_numbers[j];
          number += '.';
          number += std::to_string(counter);
          child->section_depths[j] = ancestor.item->section_depths[j] + 1;
        }
        child->section_numbers[j] = number;
        below.nearest[j] = child_frame;
      }
    }
    if (child->child != nullptr) {
      stack.push_back(below);
    } else if (index != nullptr) {
      (*index)[owner].end = static_cast<uint32_t>(index->size());
    }
  }
}

std::vector<SectionIndexEntry> BuildSectionIndex(const DataItem& parent) {
  std::vector<SectionIndexEntry> index;
  struct Level {
    const DataItem* next;
    size_t owner;  // entry whose subtree this level is, or SIZE_MAX at the top
  };
  std::vector<Level> stack{{parent.child, SIZE_MAX}};
  while (!stack.empty()) {
    Level& level = stack.back();
    const DataItem* item = level.next;
    if (item == nullptr) {
      if (level.owner != SIZE_MAX) index[level.owner].end = static_cast<uint32_t>(index.size());
      stack.pop_back();
      continue;
    }
    level.next = item->next;
    SectionIndexEntry entry{
        item, 0, 0, item->type == "Figure", item->type.compare(0, 3, "TBD") == 0, MayHoldBlock(*item)};
    for (int j = 0; j < kDocumentCount; ++j) {
      if (item->documents[j]) entry.documents = static_cast<uint16_t>(entry.documents | (1u << j));
    }
    index.push_back(entry);
    stack.push_back(Level{item->child, index.size() - 1});
  }
  return index;
}

}  // namespace rurirud
