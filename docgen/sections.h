// Section numbering, and the sections, figures and traceability notes of one document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/output_file.h"

namespace rurirud {

// Gives every item below `parent` (normally the dataset root) its section
// number and depth in each of the fourteen documents. Within one document a
// number is never given twice, so numbers run in the order and nesting in
// which WriteSections writes the sections. The sets of numbers used in this
// build (one per document) live only during the call, kept as one count per
// numbered item (see the .cpp).
void NumberSections(DataItem& parent);

// Writes the children of `parent` that belong to document `document` (and,
// where they do not, their children in their place) at `indent`.
// 0, or 3 when the line break after a figure could not be written.
int WriteSections(OutputFile& out, int indent, int document, const DataItem& parent,
                  const GenerationContext& context);

// The items below one parent in writing order, compact, so that the
// fourteen documents of a build walk a small array instead of the tree.
struct SectionIndexEntry {
  const DataItem* item;
  uint32_t end;        // index just after the item's subtree
  uint16_t documents;  // bit j set: the item carries flag j
  bool figure;
  bool traceable;      // type begins with "TBD"
};
std::vector<SectionIndexEntry> BuildSectionIndex(const DataItem& parent);

// NumberSections that also gives the index of the whole tree (one walk).
void NumberSections(DataItem& parent, std::vector<SectionIndexEntry>* index);

// WriteSections over an index built by BuildSectionIndex.
int WriteSections(OutputFile& out, int indent, int document, const std::vector<SectionIndexEntry>& index,
                  const GenerationContext& context);

// The text between the first "<trace>" and the first "</trace>" after it;
// false when the item text has no complete trace block.
bool TraceText(std::string_view text, std::string_view& trace);

}  // namespace rurirud
