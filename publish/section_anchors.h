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

// The items that generation writes as sections of `document`, in the order
// it writes them (figures and items outside the document left out).
std::vector<const DataItem*> WrittenSections(const DataItem& root, int document, const AppSettings& settings);

// Pairs the generated sections of `doc` (the DocBook file of `document`)
// with the items that generation wrote as them, in writing order. Each gets
// the number a trace note prints for it as its label, an id for the first
// key of `keys` that names it and an anchor for every further key. Sections
// that authors wrote inside item texts are left as they are.
AnchorReport AnchorSections(xmlDoc* doc, int document, const DataItem& root, const AppSettings& settings,
                            const std::vector<ReferenceKey>& keys);

}  // namespace rurirud::publish
