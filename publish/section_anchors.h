// Stage two: every generated section gets generation's number as its label and an anchor.
#pragma once

#include <libxml/tree.h>

#include <set>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "interfaces/settings.h"
#include "publish/reference_keys.h"

namespace rurirud::publish {

struct AnchorReport {
  std::set<std::string> anchors;  // every anchor id given in the document
  int sections = 0;               // generated sections found and labelled or anchored
  int unmatched = 0;              // generated sections that the DocBook did not show where expected
};

// The sections generation writes for one document, nested as it nests them:
// node 0 stands for the article, every other node for one item.
struct WrittenSection {
  const DataItem* item = nullptr;
  std::vector<size_t> children;  // indexes of the nodes written inside this one
};
std::vector<WrittenSection> WrittenSections(const DataItem& root, int document, const AppSettings& settings);

// Pairs the generated sections of `doc` (the DocBook file of `document`)
// with the items that generation wrote as them. Inside a section, sections
// that authors wrote in the item's text come before the generated ones, so
// the last sections of each level are the generated ones. Each gets
// the number a trace note prints for it as its label, an id for the first
// key of `keys` that names it and an anchor for every further key. Sections
// that authors wrote inside item texts are left as they are.
AnchorReport AnchorSections(xmlDoc* doc, int document, const DataItem& root, const AppSettings& settings,
                            const std::vector<ReferenceKey>& keys);

}  // namespace rurirud::publish
