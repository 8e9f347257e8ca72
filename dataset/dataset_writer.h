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
// 0 when the new file is in place, 1 on any failure. Every write, the
// close and an fsync of path.tmp are checked before anything is renamed, so
// a failed write leaves path, path.bak and path.bk2 as they were. A tree
// that would give a file the reader refuses (an over-long tag) is not saved
// either. After the renames the directory is synced; if that fails the
// result is 1 although the new file is in place (it may not survive a
// power cut, so the caller keeps the dataset marked as modified).
int SafeSave(const std::string& path, const DataItem& root);

}  // namespace rurirud
