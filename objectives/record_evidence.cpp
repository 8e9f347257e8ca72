/*
 * Condenses the records into per-objective answers. The RecordEvidence constructor passes over the
 * records once and fills lookup tables keyed by objective position, affected name or test case
 * label; the query methods then read those tables. It keeps references to the objective table and
 * the test case map, so both must outlive it, while nothing it keeps refers back to the RecordSet.
 * The two Check functions work apart from the class: they compare the names written in records
 * with what the framework and dataset know, and append messages to the caller's list.
 */
#include "objectives/record_evidence.h"

#include <algorithm>

#include "objectives/item_objectives.h"

namespace rurirud {

namespace {

bool Named(const std::vector<std::string>& names, const std::string& id) {
  return std::find(names.begin(), names.end(), id) != names.end();
}

// Compares the whole last segment of the chain, so "A/TBD_Test_Case" matches while
// "TBD_Test_Case/A" and "A/TBD_Test_Case_2" do not. A chain without a slash is compared from its
// start.
bool EndsWithTestCase(const std::string& chain) {
  static const std::string kTestCase = "TBD_Test_Case";
  const size_t slash = chain.rfind('/');
  return chain.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, kTestCase) == 0;
}

}  // namespace

RecordEvidence::RecordEvidence(const RecordSet& records, const ObjectiveTable& table,
                               const std::unordered_map<std::string, std::vector<int>>& test_case_objectives)
    : table_(table),
      test_case_objectives_(test_case_objectives),
      by_test_case_(table.objectives.size(), 0),
      independent_(table.objectives.size(), 0) {
  for (size_t i = 0; i < table.objectives.size(); ++i) {
    // emplace keeps the first index when two rows share an id.
    index_of_.emplace(table.objectives[i].id, static_cast<int>(i));
    for (const std::string& chain : table.objectives[i].items) by_test_case_[i] |= EndsWithTestCase(chain) ? 1 : 0;
  }
  for (const Record& record : records.records) {
    if (record.kind == RecordKind::kTestResult) {
      // One passing result is enough to enter a label; results with another verdict add nothing
      // and remove nothing.
      if (record.verdict == Verdict::kPass) passed_.insert(record.test_cases.begin(), record.test_cases.end());
      continue;
    }
    if (record.kind == RecordKind::kProblemReport) {
      if (!record.open) continue;
      // A report without an identifier is listed under its title, so it can still be told to the
      // reader.
      report_ids_.push_back(record.identifier.empty() ? record.item->title : record.identifier);
      for (const std::string& name : record.affects) {
        std::vector<size_t>& reports = open_by_name_[name];
        // One report's names are handled in a row, so a repeat within it can only be the last
        // index stored: "A-3.1, A-3.1" adds the report once.
        if (reports.empty() || reports.back() != report_ids_.size() - 1) reports.push_back(report_ids_.size() - 1);
      }
      continue;
    }
    // Test results and problem reports have already left the loop, so their fields cannot mark an
    // objective as independent.
    if (!record.ShowsIndependence()) continue;
    for (const std::string& id : record.objectives) {
      const auto found = index_of_.find(id);
      // An id the table lacks is skipped here; CheckRecordObjectives is what reports it.
      if (found != index_of_.end()) independent_[static_cast<size_t>(found->second)] = 1;
    }
  }
}

bool RecordEvidence::Shows(const Record& record, int index) const {
  const std::string& id = table_.objectives[static_cast<size_t>(index)].id;
  switch (record.kind) {
    case RecordKind::kProblemReport:
      return true;
    case RecordKind::kTestResult:
      if (record.verdict != Verdict::kPass) return false;
      // Named objectives take precedence: once a result names some, its test cases are not
      // consulted.
      if (!record.objectives.empty()) return Named(record.objectives, id);
      if (!by_test_case_[static_cast<size_t>(index)]) return true;
      for (const std::string& label : record.test_cases) {
        const auto found = test_case_objectives_.find(label);
        if (found == test_case_objectives_.end()) continue;
        if (std::find(found->second.begin(), found->second.end(), index) != found->second.end()) return true;
      }
      return false;
    default:
      return Named(record.objectives, id);
  }
}

std::vector<std::string> RecordEvidence::OpenReports(int index, const std::vector<std::string>& labels) const {
  // Collects positions rather than identifiers, because positions follow reading order. Reports 0
  // and 2 for the id and 1 and 2 for a label give 0, 2, 1, 2, which sorting and unique turn into
  // 0, 1, 2; unique drops neighbours only, so the sort must come first.
  std::vector<size_t> found;
  auto add = [&](const std::string& name) {
    const auto reports = open_by_name_.find(name);
    if (reports != open_by_name_.end()) found.insert(found.end(), reports->second.begin(), reports->second.end());
  };
  if (open_by_name_.empty()) return {};
  add(table_.objectives[static_cast<size_t>(index)].id);
  for (const std::string& label : labels) add(label);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<std::string> ids;
  for (size_t report : found) ids.push_back(report_ids_[report]);
  return ids;
}

void CheckRecordObjectives(const RecordSet& records, const DataItem& template_root, const ObjectiveTable& table,
                           std::vector<std::string>& problems) {
  std::unordered_map<std::string, int> index_of;
  for (size_t i = 0; i < table.objectives.size(); ++i) index_of.emplace(table.objectives[i].id, static_cast<int>(i));
  for (const Record& record : records.records) {
    if (record.objectives.empty()) continue;
    // Depends on the item and not on the name, so it is worked out once per record.
    const std::vector<int> shown = ObjectivesOfItem(*record.item, template_root, table);
    for (const std::string& name : record.objectives) {
      const auto found = index_of.find(name);
      const char* why = nullptr;
      // The unknown id must be ruled out first, since the next test reads found->second.
      if (found == index_of.end()) {
        why = "which is no objective of the framework";
      } else if (std::find(shown.begin(), shown.end(), found->second) == shown.end()) {
        why = "which its form does not show";
      }
      if (why != nullptr) problems.push_back("record \"" + record.item->title + "\": names " + name + ", " + why);
    }
  }
}

bool AnyProblemReportAffects(const RecordSet& records) {
  for (const Record& record : records.records) {
    if (record.kind == RecordKind::kProblemReport && !record.affects.empty()) return true;
  }
  return false;
}

void CheckProblemReportAffects(const RecordSet& records, const ObjectiveTable& table, const TraceGraph& graph,
                               std::vector<std::string>& problems) {
  std::unordered_set<std::string> objectives;
  for (const Objective& objective : table.objectives) objectives.insert(objective.id);
  for (const Record& record : records.records) {
    // Closed reports are checked as well as open ones.
    if (record.kind != RecordKind::kProblemReport) continue;
    for (const std::string& name : record.affects) {
      if (objectives.count(name) != 0) continue;
      const int index = graph.FindName(name);
      // A name the graph knows but no item carries still counts as a problem. The sign test guards
      // the Carriers call against a failed lookup.
      if (index >= 0 && !graph.Carriers(index).empty()) continue;
      problems.push_back("record \"" + record.item->title + "\": Affects names " + name +
                         ", which is no objective of the framework and no label of the dataset");
    }
  }
}

}  // namespace rurirud
