/*
 * Looks up items in a loaded dataset tree and runs the real program on a dataset file. The lookups
 * follow the child, next and parent links and return pointers into the caller's tree, so that tree
 * must outlive them. SectionCount predicts a document's sections from the tree, and tests compare
 * it with the tags CountOf finds in the files BuildInBatch produced.
 */
#include "tests/framework/dataset_build.h"

#include <cstdio>
#include <cstdlib>

#include "dataset/dataset_writer.h"

namespace rurirud::testing {

// Takes the first sibling with a matching title at each step and never backtracks; an empty list
// gives `root` itself.
DataItem* FindByTitles(DataItem& root, const std::vector<std::string>& titles) {
  DataItem* item = &root;
  for (const std::string& title : titles) {
    DataItem* child = item->child;
    while (child != nullptr && child->title != title) child = child->next;
    if (child == nullptr) return nullptr;
    item = child;
  }
  return item;
}

const DataItem* FindByTitles(const DataItem& root, const std::vector<std::string>& titles) {
  // The cast selects the other overload, which only reads the tree.
  return FindByTitles(const_cast<DataItem&>(root), titles);
}

std::vector<const DataItem*> ItemsBelow(const DataItem& root) {
  std::vector<const DataItem*> items;
  // Explicit stack of sibling runs still to visit: pre-order without recursion.
  std::vector<const DataItem*> stack{root.child};
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (item == nullptr) continue;
    items.push_back(item);
    // The sibling goes in first so that the child is popped first: A with child A1 and sibling B
    // gives A, A1, B.
    stack.push_back(item->next);
    stack.push_back(item->child);
  }
  return items;
}

bool IsLeaf(const DataItem& item) { return item.child == nullptr; }

bool UnderFrontMatter(const DataItem& item) {
  for (const DataItem* up = &item; up != nullptr; up = up->parent) {
    if (up->type == "Project_Overall_Information") return true;
  }
  return false;
}

int SectionCount(const DataItem& root, int index) {
  int count = 0;
  for (const DataItem* item : ItemsBelow(root)) {
    if (item->documents[index] == 0 || UnderFrontMatter(*item)) continue;
    bool in_figure = false;
    // Starts at the item itself, so a figure and everything below it are left out.
    for (const DataItem* up = item; up != nullptr; up = up->parent) in_figure |= up->type == "Figure";
    if (!in_figure) ++count;
  }
  return count;
}

int CountOf(const std::string& text, const std::string& needle) {
  int count = 0;
  // `needle` must not be empty, or the search would never advance.
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

BatchBuild BuildInBatch(const std::string& directory, const std::string& dataset_name, bool do254,
                        const std::string& format, const std::vector<std::string>& extra) {
  std::vector<std::string> argv{BinPath("Rurirud"), "-l=0", "--batch"};
  if (do254) argv.push_back("--DO-254");  // before the dataset: it changes how it loads
  if (!format.empty()) argv.push_back(format);
  argv.push_back("-o");
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(dataset_name);
  BatchBuild build;
  build.run = RunProgram(argv, directory);
  // Drops a four-character extension: "project.xml" gives "project.documents".
  std::string stem = dataset_name.substr(0, dataset_name.size() - 4);
  build.output_directory = directory + "/" + stem + ".documents";
  build.extension = format.empty() ? "sgml" : "xml";
  return build;
}

// The order matches the index into an item's `documents` flags: 8 is SRD or HRD, 10 is SVCP or
// HTPR.
const std::vector<std::string>& DocumentCodes(bool do254) {
  static const std::vector<std::string> do178b{"PSAC", "SDP", "SVP", "SCMP", "SQAP", "SRS", "SDS",
                                               "SCS",  "SRD", "SDD", "SVCP", "SECI", "SCI", "SAS"};
  static const std::vector<std::string> do254_codes{"PHAC", "HDP", "HVVP", "HCMP", "HPAP", "RS",   "HDS",
                                                    "VVS",  "HRD", "HDRD", "HTPR", "HATC", "HARS", "HAS"};
  return do254 ? do254_codes : do178b;
}

const std::vector<std::string>& OutputFormats() {
  static const std::vector<std::string> formats{"", "--x412", "--x42", "--x43", "--x44", "--x45"};
  return formats;
}

}  // namespace rurirud::testing
