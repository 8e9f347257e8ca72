#include "objectives/evidence_status.h"

#include <optional>

#include "trace/trace_graph.h"

namespace rurirud {

namespace {

struct Measure {
  const char* id;  // objective id; ending in '.' or '-': every objective of that table
  TraceMatrixId matrix;
  int coverage;  // index into the matrix's coverages; -1: all of them
};

constexpr Measure kDo178Measures[] = {
    {"A-3.6", TraceMatrixId::kSystemToHigh, -1},     {"A-4.6", TraceMatrixId::kHighToLow, -1},
    {"A-5.5", TraceMatrixId::kLowToSource, -1},      {"A-6.", TraceMatrixId::kRequirementToTest, -1},
    {"A-7.3", TraceMatrixId::kRequirementToTest, 0}, {"A-7.4", TraceMatrixId::kRequirementToTest, 1},
};

constexpr Measure kDo254Measures[] = {
    {"6.2-1", TraceMatrixId::kRequirementToTest, -1},
    {"6.2-2", TraceMatrixId::kHighToLow, -1},
    {"6.2-2", TraceMatrixId::kLowToSource, -1},
    {"6.2-2", TraceMatrixId::kRequirementToTest, -1},
};

bool Names(const Measure& measure, const std::string& id) {
  const std::string pattern = measure.id;
  const char last = pattern.back();
  if (last == '.' || last == '-') return id.size() > pattern.size() && id.compare(0, pattern.size(), pattern) == 0;
  return id == pattern;
}

// The measures of the mode's framework.
std::vector<Measure> MeasuresOf(bool do254_mode) {
  if (do254_mode) return {std::begin(kDo254Measures), std::end(kDo254Measures)};
  return {std::begin(kDo178Measures), std::end(kDo178Measures)};
}

bool Measured(const std::string& id, bool do254_mode) {
  for (const Measure& measure : MeasuresOf(do254_mode)) {
    if (Names(measure, id)) return true;
  }
  return false;
}

// The evidence of one applicable objective from its carriers' roles, before the trace.
EvidenceStatus ByRoles(const ObjectiveCompliance& entry) {
  if (entry.carriers.empty()) return EvidenceStatus::kMissing;
  bool plan = false, procedure = false, result = false;
  for (size_t i = 0; i < entry.carriers.size(); ++i) {
    if (IsPlaceholderText(entry.carriers[i]->text)) continue;
    const CarrierRole role = i < entry.roles.size() ? entry.roles[i] : CarrierRole::kResult;
    plan |= role == CarrierRole::kPlan;
    procedure |= role == CarrierRole::kProcedure;
    result |= role == CarrierRole::kResult;
  }
  if (result) return EvidenceStatus::kMet;
  if (procedure) return EvidenceStatus::kProceduresWritten;
  if (plan) return EvidenceStatus::kPlanned;
  return EvidenceStatus::kPlaceholder;
}

}  // namespace

std::vector<const TraceCoverage*> MeasuringCoverages(const std::string& id, bool do254_mode, const TraceMatrices& all) {
  std::vector<const TraceCoverage*> found;
  for (const Measure& measure : MeasuresOf(do254_mode)) {
    if (!Names(measure, id)) continue;
    for (const TraceMatrix& matrix : all.matrices) {
      if (matrix.id != measure.matrix) continue;
      for (size_t i = 0; i < matrix.coverage.size(); ++i) {
        if (measure.coverage < 0 || static_cast<size_t>(measure.coverage) == i) found.push_back(&matrix.coverage[i]);
      }
    }
  }
  return found;
}

bool HasGap(const TraceCoverage& coverage) {
  return coverage.required && (coverage.total == 0 || coverage.covered < coverage.total);
}

void AssessEvidence(const DataItem& dataset_root, const ObjectiveTable& table, char level, bool do254_mode,
                    ComplianceReport& report) {
  report.evidence.fill(0);
  std::optional<TraceGraph> graph;
  TraceMatrices all;
  for (ObjectiveCompliance& entry : report.objectives) {
    const std::string& id = table.objectives[static_cast<size_t>(entry.objective)].id;
    entry.evidence = entry.applicability == '-' ? EvidenceStatus::kNotApplicable : ByRoles(entry);
    if (entry.evidence == EvidenceStatus::kMet && Measured(id, do254_mode)) {
      if (!graph) {  // built once, and only when some objective needs it
        graph.emplace(dataset_root);
        TraceMatrixOptions options;
        options.do254_mode = do254_mode;
        options.level = level;
        all = BuildTraceMatrices(*graph, options);
      }
      for (const TraceCoverage* coverage : MeasuringCoverages(id, do254_mode, all)) {
        if (HasGap(*coverage)) entry.evidence = EvidenceStatus::kTraceGaps;
      }
    }
    ++report.evidence[static_cast<size_t>(entry.evidence)];
  }
}

}  // namespace rurirud
