#include "objectives/evidence_status.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "trace/trace_graph.h"

namespace rurirud {

namespace {

struct Measure {
  const char* id;  // objective id; ending in '.' or '-': every objective of that table
  TraceMatrixId matrix;
  int coverage;       // index into the matrix's coverages; -1: all of them
  bool needs_passes;  // each requirement of the coverage needs a test case with a passing test result
};

constexpr Measure kDo178Measures[] = {
    {"A-3.6", TraceMatrixId::kSystemToHigh, -1, false},    {"A-4.6", TraceMatrixId::kHighToLow, -1, false},
    {"A-5.5", TraceMatrixId::kLowToSource, -1, false},     {"A-6.1", TraceMatrixId::kRequirementToTest, 0, true},
    {"A-6.2", TraceMatrixId::kRequirementToTest, 0, true}, {"A-6.3", TraceMatrixId::kRequirementToTest, 1, true},
    {"A-6.4", TraceMatrixId::kRequirementToTest, 1, true}, {"A-6.5", TraceMatrixId::kRequirementToTest, -1, true},
    {"A-7.3", TraceMatrixId::kRequirementToTest, 0, true}, {"A-7.4", TraceMatrixId::kRequirementToTest, 1, true},
};

constexpr Measure kDo254Measures[] = {
    {"6.2-1", TraceMatrixId::kRequirementToTest, -1, true},
    {"6.2-2", TraceMatrixId::kHighToLow, -1, false},
    {"6.2-2", TraceMatrixId::kLowToSource, -1, false},
    {"6.2-2", TraceMatrixId::kRequirementToTest, -1, false},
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

namespace {

// Whether each requirement counted by coverage `index` of the requirement →
// test matrix has a test case that a test result with the verdict pass names.
bool EveryRequirementPassed(const TraceGraph& graph, const TraceMatrix& matrix, size_t index,
                            const RecordEvidence& records) {
  size_t begin = 0;  // the coverages count the rows in order, one tier after the other
  for (size_t i = 0; i < index; ++i) begin += static_cast<size_t>(matrix.coverage[i].total);
  const size_t end = std::min(matrix.rows.size(), begin + static_cast<size_t>(matrix.coverage[index].total));
  for (size_t row = begin; row < end; ++row) {
    bool passed = false;
    for (int test : matrix.rows[row].items) {
      for (int name : graph.Labels(test)) passed = passed || records.Passed(graph.Name(name));
    }
    if (!passed) return false;
  }
  return true;
}

// Whether the trace leaves objective `id` something to show: a gap in a
// coverage that measures it, or a requirement without a passed test case.
bool TraceLeavesGap(const std::string& id, bool do254_mode, const TraceGraph& graph, const TraceMatrices& all,
                    const RecordEvidence& records) {
  for (const Measure& measure : MeasuresOf(do254_mode)) {
    if (!Names(measure, id)) continue;
    for (const TraceMatrix& matrix : all.matrices) {
      if (matrix.id != measure.matrix) continue;
      for (size_t i = 0; i < matrix.coverage.size(); ++i) {
        if (measure.coverage >= 0 && static_cast<size_t>(measure.coverage) != i) continue;
        const TraceCoverage& coverage = matrix.coverage[i];
        if (HasGap(coverage)) return true;
        if (measure.needs_passes && coverage.required && !EveryRequirementPassed(graph, matrix, i, records)) {
          return true;
        }
      }
    }
  }
  return false;
}

// The labels of the items that carry objectives, each item read once.
class CarrierLabels {
 public:
  const std::vector<std::string>& Of(const DataItem& item) {
    auto found = cache_.find(&item);
    if (found != cache_.end()) return found->second;
    ReadItemTraceFacts(item, facts_);
    std::vector<std::string>& labels = cache_[&item];
    for (std::string_view label : facts_.labels) labels.emplace_back(label);
    return labels;
  }

 private:
  ItemTraceFacts facts_;
  std::unordered_map<const DataItem*, std::vector<std::string>> cache_;
};

// What the records tell of an applicable objective: its open problem
// reports (which keep it from being met) and its independence.
void ApplyRecords(ObjectiveCompliance& entry, const RecordEvidence& records, CarrierLabels& labels,
                  ComplianceReport& report) {
  if (records.AnyOpenReport()) {
    std::vector<std::string> names;
    for (const DataItem* carrier : entry.carriers) {
      const std::vector<std::string>& mine = labels.Of(*carrier);
      names.insert(names.end(), mine.begin(), mine.end());
    }
    entry.open_problem_reports = records.OpenReports(entry.objective, names);
  }
  if (!entry.open_problem_reports.empty()) {
    ++report.with_open_reports;
    if (entry.evidence == EvidenceStatus::kMet) entry.evidence = EvidenceStatus::kOpenProblemReport;
  }
  entry.independence_shown = records.IndependenceShown(entry.objective);
  if (entry.independence_shown) ++report.independence_shown;
  if (entry.applicability == 'I' && !entry.independence_shown) ++report.independence_not_shown;
}

}  // namespace

void AssessEvidence(const DataItem& dataset_root, const ObjectiveTable& table, char level, bool do254_mode,
                    const RecordEvidence& records, std::optional<TraceGraph>& graph, ComplianceReport& report) {
  report.evidence.fill(0);
  report.independence_shown = report.independence_not_shown = report.with_open_reports = 0;
  TraceMatrices all;
  CarrierLabels labels;
  for (ObjectiveCompliance& entry : report.objectives) {
    const std::string& id = table.objectives[static_cast<size_t>(entry.objective)].id;
    entry.evidence = entry.applicability == '-' ? EvidenceStatus::kNotApplicable : ByRoles(entry);
    if (entry.evidence == EvidenceStatus::kMet && Measured(id, do254_mode)) {
      if (all.matrices.empty()) {  // built once, and only when some objective needs them
        if (!graph) graph.emplace(dataset_root);
        TraceMatrixOptions options;
        options.do254_mode = do254_mode;
        options.level = level;
        all = BuildTraceMatrices(*graph, options);
      }
      if (TraceLeavesGap(id, do254_mode, *graph, all, records)) entry.evidence = EvidenceStatus::kTraceGaps;
    }
    if (entry.applicability != '-') ApplyRecords(entry, records, labels, report);
    ++report.evidence[static_cast<size_t>(entry.evidence)];
  }
}

}  // namespace rurirud
