// Reading a dataset file into an item tree.
#pragma once

#include <string>

#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"
#include "interfaces/diagnostics.h"

namespace rurirud {

// Process-wide record of the last load failure.
struct LoadErrorRecord {
  int code = 0;
  long position = -1;          // -1: none recorded
  bool nesting_limit = false;  // the code is 3 because items nest deeper than kMaxItemNesting
};

LoadErrorRecord& LastLoadError();
void ClearLoadError();

// Loads `path` into `root`; returns 0 or an error code (2..13, 101..107).
// On failure the root is left empty. `do254_mode` clears objective values;
// `markings`, when given, receives what the file's entries held before that.
// The text buffer's growth lines (and "Out of memory.") go to standard output.
int LoadDataset(const std::string& path, DataItem& root, bool do254_mode, ApplicabilityMarkings* markings = nullptr);
// The same load, giving those lines to `diagnostics` instead.
int LoadDataset(const std::string& path, DataItem& root, bool do254_mode, Diagnostics& diagnostics,
                ApplicabilityMarkings* markings = nullptr);

class ByteSource;

// Reads a run of sibling items at nesting `level` as the children of
// `parent`, up to and including the next end tag that does not belong to
// one of them (left in `end_tag`); gives 0 or an error code. Level 0 clears
// the error record first. Its lines go to standard output.
int ReadItems(int level, ByteSource& in, DataItem& parent, std::string& end_tag);

// Raises each item's applicability to cover its descendants.
void PropagateApplicability(DataItem& item, bool do254_mode);

// Items may nest at most this deep below the root; a deeper file fails
// with code 13 (the record holds 3, like any other refused allocation of an
// item, and says that the nesting limit refused it). Every output grows with the depth (indentation, section numbers),
// so the limit bounds each output by a fixed multiple of its input; and the
// documents stay within the nesting that XML tools parse by default (256).
constexpr long kMaxItemNesting = 200;

// Size of the process-wide text buffer, as reported by its growth lines.
long TextBufferSize();
// Starts the text buffer afresh, as at program start (for tests).
void ResetTextBufferForTesting();

}  // namespace rurirud
