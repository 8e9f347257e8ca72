// The trace and test coverages that measure a report's objectives, each once with the objectives it measures.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/compliance.h"
#include "objectives/objective_table.h"
#include "trace/trace_matrices.h"

namespace rurirud {

struct MeasuredCoverage {
  TraceCoverage coverage;               // e.g. "high-level requirements with a test case: 6 of 7"
  std::vector<std::string> objectives;  // the applicable objectives it measures, in table order
};

// The coverages of the trace matrices of `dataset_root` at the report's
// level that measure an objective applicable there, in the matrices'
// order; empty when none is measured. Builds the trace graph once.
std::vector<MeasuredCoverage> MeasuredCoverages(const DataItem& dataset_root, const ObjectiveTable& table,
                                                const ComplianceReport& report);

}  // namespace rurirud
