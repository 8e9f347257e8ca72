/*
 * Builds an item tree that depends on nothing but version and size, so two runs can be compared
 * byte for byte. VersionBytes fills a tree through FillVersion and has WriteItems print it into
 * memory. That gives the expected content without a file on disk.
 */
#include "soak/trial_dataset.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "dataset/dataset_writer.h"

namespace rurirud::soak {

void FillVersion(DataItem& root, long version, const TrialSize& size) {
  FreeSubtree(&root);
  root.title = root.type = "Trial";
  // Three levels: chapters below the root, sections below the last chapter,
  // items below the last section.
  std::unordered_map<DataItem*, DataItem*> last_child;
  DataItem* chapter = nullptr;
  DataItem* section = nullptr;
  for (int i = 0; i < size.items; ++i) {
    // In each run of seven, number 0 opens a chapter, 1 and 2 open sections, and 3 to 6 go below
    // the second section: item 9 is a section of chapter 7, and item 10 goes below item 9.
    const int level = i % 7 == 0 || chapter == nullptr ? 0 : (i % 7 < 3 || section == nullptr) ? 1 : 2;
    DataItem* parent = level == 0 ? &root : level == 1 ? chapter : section;
    DataItem* item = new DataItem;
    item->parent = parent;
    item->title = "Item " + std::to_string(i) + (i % 5 == 0 ? " (draft)" : "");
    item->type = i % 3 == 0 ? "TBD" : "Item";
    item->hint = i % 4 == 0 ? "Describe item " + std::to_string(i) : "";
    std::string text = "v" + std::to_string(version) + " item " + std::to_string(i) + ": ";
    while (static_cast<int>(text.size()) < size.text_bytes) {
      text += static_cast<char>('a' + (version + i + static_cast<long>(text.size())) % 26);
      if (text.size() % 61 == 0) text += i % 2 ? " <b> & " : "\n";
    }
    item->text = text;
    item->documents[i % kDocumentCount] = 1;
    item->documents[(i / 3) % kDocumentCount] = 1;
    if (i % 2 == 0) item->applicability[3 + i % 5] = MakeEntry(1 + i % 2, i % 3);
    // A parent met for the first time gets a null tail here, so its first item becomes
    // parent->child and later ones are linked behind the tail.
    DataItem*& tail = last_child[parent];
    (tail == nullptr ? parent->child : tail->next) = item;
    tail = item;
    if (level == 0) {
      chapter = item;
      section = nullptr;
    } else if (level == 1) {
      section = item;
    }
  }
}

std::string VersionBytes(long version, const TrialSize& size) {
  RootItem root;
  FillVersion(root.item, version, size);
  char* memory = nullptr;
  size_t length = 0;
  std::FILE* f = open_memstream(&memory, &length);
  if (f == nullptr || WriteItems(0, f, &root.item) != 0) std::abort();
  // The stream settles memory and length when it is closed, so the copy has to come after this.
  std::fclose(f);
  std::string bytes(memory, length);
  std::free(memory);
  return bytes;
}

}  // namespace rurirud::soak
