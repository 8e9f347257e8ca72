// What an objective's carriers and the trace matrices show of it: from planned to met.
#pragma once

#include <optional>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/compliance.h"
#include "objectives/objective_table.h"
#include "objectives/record_evidence.h"
#include "trace/trace_matrices.h"

namespace rurirud {

// The coverages of `all` that measure objective `id` (the trace objectives
// the test objectives A-6.x, A-7.3, A-7.4 (A-6.1,
// on the high-level requirements, A-6.3, A-6.4 and on
// the low-level ones) and, in DO-254 mode, 6.2-1 and 6.2-2); empty for an
// objective the trace does not measure.
std::vector<const TraceCoverage*> MeasuringCoverages(const std::string& id, bool do254_mode, const TraceMatrices& all);

// Whether a coverage leaves something to show: a required coverage with a
// hole, or with nothing at all to cover.
bool HasGap(const TraceCoverage& coverage);

// Gives each objective of `report` (computed by ComputeCompliance, its
// carriers and their roles filled in) its evidence status and counts them:
// by the roles of its written carriers; for the objectives the trace
// measures, by the trace graph of `dataset_root` (built into `graph` once,
// when needed, and left there for the caller),
// the test objectives needing a passing test result for a test case of
// every requirement; by the open problem reports that name it or a label of
// one of its carriers; and whether records show its independence. Linear in
// the items and their texts.
void AssessEvidence(const DataItem& dataset_root, const ObjectiveTable& table, char level, bool do254_mode,
                    const RecordEvidence& records, std::optional<TraceGraph>& graph, ComplianceReport& report);

}  // namespace rurirud
