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
// 0 when the new file is in place, 1 on any failure, with the file and the
// cause in `why` when it is given.
//
// The new version is written and synced completely, and every version to
// carry on (path and path.bak) is found to be a readable file, before any
// name changes; a failed save, at any step, leaves path, path.bak and path.bk2
// as they were and removes its temporary files. Whenever the process dies,
// each of the three names holds a complete version, the old one or the new
// one: the old versions are first given second names (hard links, or copies
// where the file system has no links), the new file is renamed over path,
// and then the second names over path.bak and path.bk2. Saves into one
// directory take turns on a lock of the directory. A path that is a
// symbolic link is followed: the file it leads to gets the new version, its
// backups lie beside it, and the link stays. The new file keeps the old
// one's mode, owner and group as far as the process may set them. A tree
// that would give a file the reader refuses (an over-long tag) is not saved.
// After the renames the directory is synced; if that fails the result is 1
// although the new file is in place (it may not survive a power cut, so the
// caller keeps the dataset marked as modified).
//
// With kReplace a symbolic link at path is not followed but replaced (the
// build's snapshot, which must stay inside the output folder).
enum class LinkAtPath { kFollow, kReplace };
int SafeSave(const std::string& path, const DataItem& root, std::string* why = nullptr,
             LinkAtPath link = LinkAtPath::kFollow);

}  // namespace rurirud
