// What a load can tell besides its code: where and in which item it failed,
// and what it noticed in a file it read.
#pragma once

#include <string>
#include <vector>

#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"
#include "interfaces/diagnostics.h"

namespace rurirud {

// Titles from the topmost item down to the one meant; empty for the root.
using ItemPath = std::vector<std::string>;

// The innermost failure of a load.
struct ReadFault {
  int code = 0;             // as the error record's: the level that failed, not the 13 of the levels around it
  long position = -1;       // the byte it is at: the tag, the text, the end of the file; -1 when none
  ItemPath item;            // the item being read
  std::string end_name;     // for a wrong end tag: its name as written
  bool file_ended = false;  // the file ended (rather than a tag growing too long)
  // A wrong end tag that names the item's parent: the item's start tag was
  // a "<" in the parent's text, at the position of the run it began.
  bool closes_parent = false;
  long run_start = -1;
};

// An end tag whose name differs from its item's start tag, in an item with
// children: the reader accepts it, since it closes the children's run.
struct EndTagMismatch {
  ItemPath item;
  std::string start_name;  // both as written
  std::string end_name;
  long position = -1;  // the end tag's "<"
};

// A "<" that does not begin a tag: a tag that holds another "<" before its ">".
// Only the first is kept; every later one is a consequence of it.
struct StrayLessThan {
  ItemPath item;  // the item whose text (or whose end) it follows
  long position = -1;
};

struct LoadReport {
  ApplicabilityMarkings markings;  // as the file holds them
  ReadFault fault;                 // code 0: none
  StrayLessThan stray_less_than;   // position -1: none
  std::vector<EndTagMismatch> end_tag_mismatches;
  int open_errno = 0;  // why a code 101 file could not be opened
  // Asked for: the line (from 1) of each item's start tag, the root's
  // first, then the items in writing order (depth first, pre-order).
  std::vector<long> item_lines;
};

// LoadDataset, also filling `report` (which it resets first). The same
// tree, code, error record and lines as LoadDataset, the lines given to
// `diagnostics`. With `item_lines`, the reader counts the file's line
// feeds as it goes.
int LoadDatasetReporting(const std::string& path, DataItem& root, bool do254_mode, LoadReport& report,
                         Diagnostics& diagnostics, bool item_lines = false);

}  // namespace rurirud
