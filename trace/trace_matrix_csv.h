// The trace matrices as CSV text, one file's content per matrix, for spreadsheets.
#pragma once

#include <string>

#include "trace/trace_matrices.h"

namespace rurirud {

// How an item is named in a matrix: "[SR1]" for a requirement or design
// element, "TC-001" for a test case (its title's identifier); "(no label)"
// when it carries none.
std::string TraceItemName(const TraceGraph& graph, int item);

// "SRD 3.1" (the DO-254 code in DO-254 mode), from the item's home
// document and its number there; empty when no document numbers it.
std::string TraceItemSection(const TraceGraph& graph, int item, bool do254_mode);

// The rows of `matrix` as CSV (every field quoted, UTF-8, a header line
// first): one row per pair, and one with "(none)" for a row without partner.
// The items must be numbered.
std::string TraceMatrixCsv(const TraceGraph& graph, const TraceMatrix& matrix, bool do254_mode);

}  // namespace rurirud
