// One side of a comparison: a dataset loaded from a dataset file, a
// documents folder's snapshot or a snapshot file, numbered as a build
// numbers it and laid out flat for matching.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/standards.h"

namespace rurirud {

// The snapshot that every build leaves in its documents folder.
extern const char kSnapshotName[];  // "Sections.xml"

struct Baseline {
  std::string given;                   // as named on the command line
  std::string file;                    // the file that was loaded
  const Standard* standard = nullptr;  // nullptr: nothing tells
  RootItem root;
  // Every item in writing order; items[0] is the root. parent[i] is an
  // index into items (-1 for the root).
  std::vector<const DataItem*> items;
  std::vector<int> parent;
  // The children of item i, in order: children[child_begin[i]] up to,
  // not including, children[child_begin[i + 1]].
  std::vector<int> child_begin;
  std::vector<int> children;
};

// What a name on the command line stands for: a documents folder gives
// its snapshot, anything else is the file itself.
std::string BaselineFile(const std::string& given);

// A documents folder alone compares the snapshot of its previous build
// (".bak") with its latest one: gives {old, new} files.
std::pair<std::string, std::string> FolderSnapshots(const std::string& folder);

struct LoadOutcome {
  std::unique_ptr<Baseline> baseline;  // null on failure
  std::string error;                   // names the file and the cause
  std::vector<std::string> warnings;   // what the load noticed, each naming the file
};

// Loads `file` (shown as `given`), tells its standard (with `templates` as
// the tie-breaker, none when null), reloads the applicability as DO-254 mode
// sees it where that is the standard, numbers its sections in all fourteen
// documents and lays it out flat. The reader's progress lines are kept off
// standard output, which carries the report.
LoadOutcome LoadBaseline(const std::string& given, const std::string& file, FrameworkTemplates* templates = nullptr);

// The part of LoadBaseline after the reader: tells the standard, numbers the
// sections and lays the tree out flat (afresh, if it was laid out before).
void PrepareBaseline(Baseline& baseline, FrameworkTemplates* templates = nullptr);

}  // namespace rurirud
