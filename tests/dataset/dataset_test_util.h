// Helpers shared by the dataset tests: loading bytes, writing trees to
// memory and building small trees by hand.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "tests/support/test_files.h"
#include "tests/support/written_bytes.h"

namespace rurirud::testing {

// Writes `bytes` to a file of its own and loads it.
inline int LoadBytes(const std::string& bytes, DataItem& root, bool do254_mode = false) {
  TempDir dir("load");
  const std::string path = dir.File("dataset.xml");
  WriteFile(path, bytes);
  return LoadDataset(path, root, do254_mode);
}

// Appends a new last child to `parent`; `after`, when given, is its
// current last child (saves the walk along long runs).
inline DataItem* AddChild(DataItem& parent, const std::string& title, const std::string& type = "",
                          DataItem* after = nullptr) {
  auto* item = new DataItem;
  item->title = title;
  item->type = type.empty() ? title : type;
  item->parent = &parent;
  if (parent.child == nullptr) {
    parent.child = item;
  } else {
    DataItem* last = after != nullptr ? after : parent.child;
    while (last->next != nullptr) last = last->next;
    last->next = item;
  }
  return item;
}

inline int ChildCount(const DataItem& item) {
  int n = 0;
  for (const DataItem* c = item.child; c != nullptr; c = c->next) ++n;
  return n;
}

// Every code the reader may give.
inline bool IsReaderCode(int code) { return code == 0 || (code >= 2 && code <= 13) || (code >= 101 && code <= 107); }

}  // namespace rurirud::testing
