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
// the three names hold complete versions in their order, none skipped: the
// old versions are given second names (hard links, or complete copies where
// the file system has no links), path.bk2 takes path.bak's version, path.bak
// takes path's, and only then does the new file become path; until it has,
// the versions path.bak and path.bk2 held stay under names of their own
// (path.tmp.old-bak, path.tmp.old-bk2). Each save first mends what a killed
// one left: one that had not put its new file in place is undone, and a
// version found only under path.tmp.bak or path.tmp.bk2 goes on into its
// slot. Saves into one directory take turns on a lock of the directory. A
// path that is a symbolic link is followed: the file it leads to gets the
// new version, its backups lie beside it, and the link stays. The new file
// keeps the old one's mode, owner and group as far as the process may set
// them. A tree that would give a file the reader refuses (an over-long tag)
// is not saved. After the renames the directory is synced; if that fails the
// result is 1 although the new file is in place (it may not survive a power
// cut, so the caller keeps the dataset marked as modified).
//
// With kReplace a symbolic link at path is not followed but replaced (the
// build's snapshot, which must stay inside the output folder).
enum class LinkAtPath { kFollow, kReplace };
int SafeSave(const std::string& path, const DataItem& root, std::string* why = nullptr,
             LinkAtPath link = LinkAtPath::kFollow);

// Writes the tree as a new file at `path`, which must not exist: the whole
// file is written and synced under a temporary name beside it and then given
// the name `path` in one step that fails when the name is taken, so that of
// two runs that create one file only one succeeds and nobody sees half a
// file. The temporary file goes on every failure.
enum class NewFileResult { kCreated, kExists, kFailed };
NewFileResult SaveNewFile(const std::string& path, const DataItem& root, std::string* why = nullptr);

}  // namespace rurirud
