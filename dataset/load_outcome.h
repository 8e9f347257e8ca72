// Loading a dataset file with all a caller reports about it: the code, where
// a failure lies (byte, line and column), the item being read, the cause in
// words, the file's applicability markings and the warnings of the load.
#pragma once

#include <string>
#include <vector>

#include "base/file_places.h"
#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/load_report.h"

namespace rurirud {

struct LoadWarning {
  FilePlace place;
  ItemPath item;
  std::string message;  // "p.xml: line 12, column 3, in item "A" > "B": the end tag </C> ..."
};

struct LoadResult {
  int code = 0;                    // LoadDataset's result
  LoadErrorRecord record;          // the reader's error record as this load left it
  FilePlace place;                 // where the failure lies
  ItemPath item;                   // the item being read there; empty: none, or the root
  std::string cause;               // the failure in words
  std::string message;             // "cannot load P: line L, column C, in item "T": CAUSE (error code #N)"
  std::string place_and_cause;     // "line L, column C, in item "T": CAUSE", for messages that name P and N themselves
  ApplicabilityMarkings markings;  // as the file holds them (a successful load)
  std::vector<LoadWarning> warnings;
  // The reader's own lines (its text buffer's growth, "Out of memory."),
  // kept here and not printed: they tell the user nothing about the file.
  std::vector<DiagnosticLine> reader_lines;
  // When asked for: the line of each item's start tag, the root's first,
  // then the items in writing order (empty after a failure).
  std::vector<long> item_lines;
  bool ok() const { return code == 0; }
};

// Loads `path` into `root` as LoadDataset does (the same tree, code and
// lines, which it keeps instead of printing them) and leaves the reader's
// error record clear. Reads the file
// once more, only when there is a place to name. `item_lines`: also the
// line of every item, counted as the file is read.
LoadResult LoadDatasetFile(const std::string& path, DataItem& root, bool do254_mode, bool item_lines = false);

// The message of each warning, in order.
std::vector<std::string> WarningMessages(const LoadResult& result);

// `"A" > "B" > "C"`; a long path keeps its first and last titles.
std::string DescribeItemPath(const ItemPath& item);

}  // namespace rurirud
