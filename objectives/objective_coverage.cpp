/*
 * Gathers the trace coverages that measure a report's applicable objectives and lists with each
 * the ids it measures. A first pass walks the objectives and groups them by the address of the
 * coverage; a second walks the matrices to put the groups in matrix order. Those addresses point
 * into `all`, so the matrices must not be rebuilt or changed between the passes.
 */
#include "objectives/objective_coverage.h"

#include <optional>
#include <unordered_map>

#include "objectives/evidence_status.h"
#include "trace/trace_graph.h"

namespace rurirud {

std::vector<MeasuredCoverage> MeasuredCoverages(const DataItem& dataset_root, const ObjectiveTable& table,
                                                const ComplianceReport& report) {
  std::vector<MeasuredCoverage> found;
  std::optional<TraceGraph> graph;
  TraceMatrices all;
  std::unordered_map<const TraceCoverage*, size_t> place;  // coverage -> its entry in `found`
  for (const ObjectiveCompliance& entry : report.objectives) {
    if (entry.applicability == '-') continue;
    const std::string& id = table.objectives[static_cast<size_t>(entry.objective)].id;
    if (!graph) {  // built once, for the first applicable objective
      graph.emplace(dataset_root);
      TraceMatrixOptions options;
      options.do254_mode = report.do254_mode;
      options.level = report.level;
      all = BuildTraceMatrices(*graph, options);
    }
    for (const TraceCoverage* coverage : MeasuringCoverages(id, report.do254_mode, all)) {
      auto at = place.find(coverage);
      if (at == place.end()) {
        // The size before the push is the index of the new entry; an index stays valid when
        // `found` grows, a pointer would not.
        at = place.emplace(coverage, found.size()).first;
        found.push_back({*coverage, {}});
      }
      found[at->second].objectives.push_back(id);
    }
  }
  // In the order of the matrices, as the trace page lists them.
  std::vector<MeasuredCoverage> ordered;
  for (const TraceMatrix& matrix : all.matrices) {
    for (const TraceCoverage& coverage : matrix.coverage) {
      const auto at = place.find(&coverage);
      if (at != place.end()) ordered.push_back(std::move(found[at->second]));
    }
  }
  return ordered;
}

}  // namespace rurirud
