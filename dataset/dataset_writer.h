// Writing an item tree in the dataset file format, and saving it safely.
#pragma once

#include <cstdio>
#include <string>

#include "dataset/data_item.h"

namespace rurirud {

// Writes `item`, its subtree and all its following siblings at `depth`.
int WriteItems(int depth, std::FILE* file, const DataItem* item);

// Writes the tree through path.tmp and rotates path, path.bak, path.bk2.
// 0 when the new file is in place, 1 on any failure.
int SafeSave(const std::string& path, const DataItem& root);

}  // namespace rurirud
