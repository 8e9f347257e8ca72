// The four trace matrices of a dataset (system → high-level → low-level → source, requirement → test) with coverage.
#pragma once

#include <string>
#include <vector>

#include "trace/trace_graph.h"

namespace rurirud {

enum class TraceMatrixId {
  kSystemToHigh,       // system requirement → high-level requirements
  kHighToLow,          // high-level requirement → low-level requirements
  kLowToSource,        // low-level requirement → source files
  kRequirementToTest,  // requirement → test cases
};
constexpr int kTraceMatrixCount = 4;

// One row: its subject (an item, or a name outside the dataset for the
// system matrix) and what it traces to in the other column.
struct TraceMatrixRow {
  int item = -1;           // the row's item; -1 for a row of a system requirement or of derived ones
  int name = -1;           // the system requirement of the row, when item is -1; -1 for the derived ones
  std::vector<int> items;  // the items of the other column, ascending
  std::vector<int> names;  // the outside names of the other column (source files), in the order given
};

// "high-level requirements with a test case: 6 of 7".
struct TraceCoverage {
  std::string what;  // "high-level requirements with a test case"
  int covered = 0;
  int total = 0;
  bool required = true;    // false where the level asks for no such trace (it is shown, not counted as a gap)
  std::vector<int> holes;  // the items not covered, ascending
};

struct TraceMatrix {
  TraceMatrixId id = TraceMatrixId::kSystemToHigh;
  std::string title;      // "System requirements → high-level requirements"
  std::string subject;    // heading of the first column: "System requirement"
  std::string partner;    // heading of the second: "High-level requirements"
  std::string file_name;  // for the CSV file: "trace-system-high.csv"
  std::vector<TraceMatrixRow> rows;
  std::vector<TraceCoverage> coverage;
};

// A name of a trace block that no item carries although it looks like a
// label, with the item that lists it.
struct BrokenTraceReference {
  int item = -1;
  int name = -1;
};

struct TraceMatrixOptions {
  bool do254_mode = false;  // hardware requirements → design elements; every tier needed at every level
  // The level the matrices are for, 'A' to 'D', which decides the items
  // counted (those needed at it) and the tiers required; 0: every item, every tier.
  char level = 0;
  // Per graph item: whether it stands in the published documents. Empty: every item.
  std::vector<char> published;
};

struct TraceMatrices {
  std::vector<TraceMatrix> matrices;  // in the order of TraceMatrixId
  std::vector<int> system_names;      // outside names of the high-level requirements, in order of first mention
  std::vector<BrokenTraceReference> broken;
  // The words of the tiers, as the mode names them.
  std::string high_word;  // "high-level requirement" or "hardware requirement"
  std::string low_word;   // "low-level requirement" or "design element"
};

// Which items are in which tier: high-level requirements (derived ones too),
// low-level requirements (DO-254: design elements and low-level
// requirements), test cases; only those counted under `options`.
// An outside name that a high-level requirement (not a derived one) lists is a
// system requirement; any other outside name a low-level requirement
// lists is a source file. Linear in the items and references.
TraceMatrices BuildTraceMatrices(const TraceGraph& graph, const TraceMatrixOptions& options);

// "6 of 7, 86%" (rounded to the nearest percent; "0 of 0" with no percent);
// the percentage alone (0 to 100, -1 for none) for bars.
std::string CoverageFigures(const TraceCoverage& coverage);
int CoveragePercent(const TraceCoverage& coverage);

// Where an item is shown: the document its kind belongs to (requirements,
// design, verification) when it has a number there, otherwise the first
// document that numbers it; -1 when none does.
int HomeDocument(const TraceGraph& graph, int item);

}  // namespace rurirud
