/*
 * Holds the shared colours and name tables, and walks item trees to free or count them. The walks
 * keep a stack of their own and follow both the child and next links, so each item is reached once
 * through its parent or its preceding sibling.
 */
#include "dataset/data_item.h"

#include <vector>

#include "base/sanitizer.h"

namespace rurirud {

const Rgb kLoadedColour{0, 0, 0};
const Rgb kRaisedColour{0, 255, 0};
const Rgb kPrunedColour{255, 0, 0};

const std::array<DocumentKind, kDocumentCount> kDocumentKinds{{
    {"PSAC", "PSAC", "PHAC"},
    {"SDP", "SDP", "HDP"},
    {"SVP", "SVP", "HVVP"},
    {"SCMP", "SCMP", "HCMP"},
    {"SQAP", "SQAP", "HPAP"},
    {"SRS", "SRS", "RS"},
    {"SDS", "SDS", "HDS"},
    {"SCS", "SCS", "VVS"},
    {"SRD", "SRD", "HRD"},
    {"DD", "SDD", "HDRD"},
    {"SVCP", "SVCP", "HTPR"},
    {"SECI", "SECI", "HATC"},
    {"SCI", "SCI", "HARS"},
    {"SAS", "SAS", "HAS"},
}};

// Indexed like the applicability array: BA to BE stand at 3 to 7, from kFirstLevelEntry on.
const std::array<const char*, kApplicabilityCount> kApplicabilityAttributes{
    {"A1", "A2", "A3", "BA", "BB", "BC", "BD", "BE"}};

void FreeSubtree(DataItem* item) {
  if (item == nullptr) return;
  // Collect the items to delete with an explicit stack so that a tree of any
  // depth is freed without recursion.
  std::vector<DataItem*> pending;
  // The item itself is not pushed, because its record may be embedded in a RootItem and must not
  // be deleted.
  if (item->child != nullptr) pending.push_back(item->child);
  if (item->next != nullptr) pending.push_back(item->next);
  while (!pending.empty()) {
    DataItem* doomed = pending.back();
    pending.pop_back();
    // Both links must be saved before the delete below.
    if (doomed->child != nullptr) pending.push_back(doomed->child);
    if (doomed->next != nullptr) pending.push_back(doomed->next);
    delete doomed;
  }
  item->child = nullptr;
  item->next = nullptr;
  // Swapping with a temporary gives the memory back, which clear need not do.
  std::string().swap(item->title);
  std::string().swap(item->type);
  std::string().swap(item->hint);
  std::string().swap(item->text);
}

void LeaveSubtreeToExit(DataItem& root) {
#ifdef RURIRUD_ADDRESS_SANITIZER
  FreeSubtree(&root);
#else
  root.child = nullptr;
  root.next = nullptr;
#endif
}

long CountItems(const DataItem& root) {
  long count = 0;
  std::vector<const DataItem*> pending;
  // Siblings of the root are not followed, only what hangs below it.
  if (root.child != nullptr) pending.push_back(root.child);
  while (!pending.empty()) {
    const DataItem* item = pending.back();
    pending.pop_back();
    ++count;
    if (item->child != nullptr) pending.push_back(item->child);
    if (item->next != nullptr) pending.push_back(item->next);
  }
  return count;
}

}  // namespace rurirud
