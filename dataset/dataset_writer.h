// Writing an item tree in the dataset file format, and saving it safely.
#pragma once

#include <cstdio>
#include <string>

#include "dataset/data_item.h"

namespace rurirud {

// Results of WriteItems besides 0.
constexpr int kWriteFailed = 1;      // the file did not take every byte
constexpr int kWriteTagTooLong = 2;  // a start tag longer than the reader's
                                     // 4095 characters (written all the same)

// Writes `item`, its subtree and all its following siblings at `depth`.
// Gives 0, or one of the results above.
int WriteItems(int depth, std::FILE* file, const DataItem* item);

// Writes the tree through path.tmp and rotates path, path.bak, path.bk2.
// 0 when the new file is in place, 1 on any failure. A tree that would
// give a file the reader refuses (an over-long tag) is not saved: 1, and no
// existing file is touched.
int SafeSave(const std::string& path, const DataItem& root);

}  // namespace rurirud
