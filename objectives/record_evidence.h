// What the records tell of the objectives: which objectives a record shows, independence, open problem reports, passed
// test cases.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "objectives/objective_table.h"
#include "objectives/records.h"
#include "trace/trace_graph.h"

namespace rurirud {

class RecordEvidence {
 public:
  // `test_case_objectives`: the label of each test case of the dataset ->
  // the objectives (indexes into `table`) it carries.
  RecordEvidence(const RecordSet& records, const ObjectiveTable& table,
                 const std::unordered_map<std::string, std::vector<int>>& test_case_objectives);

  // Whether `record` shows objective `index`. A review, SQA, SCM or
  // conformity record shows the objectives its Objectives field names; a
  // test result with the verdict pass shows those it names or, naming none,
  // the testing objectives its test cases carry and those no test case
  // carries (target compatibility, the review of the results). A problem
  // report shows that problem reporting is done.
  bool Shows(const Record& record, int index) const;

  // A record names objective `index` with Independent: yes and a reviewer
  // (or auditor) who is not its author.
  bool IndependenceShown(int index) const { return independent_[static_cast<size_t>(index)] != 0; }

  // The identifiers of the open problem reports whose Affects names
  // objective `index` or one of `labels`, each once, in reading order.
  std::vector<std::string> OpenReports(int index, const std::vector<std::string>& labels) const;

  bool AnyOpenReport() const { return !report_ids_.empty(); }

  // A test result with the verdict pass names the test case label.
  bool Passed(std::string_view label) const { return passed_.count(std::string(label)) != 0; }

 private:
  const ObjectiveTable& table_;
  const std::unordered_map<std::string, std::vector<int>>& test_case_objectives_;
  std::unordered_map<std::string, int> index_of_;  // objective id -> index
  std::vector<char> by_test_case_;                 // per objective: a test case form of the framework carries it
  std::vector<char> independent_;                  // per objective: a record shows its independence
  std::unordered_map<std::string, std::vector<size_t>> open_by_name_;  // affected name -> indexes of open reports
  std::vector<std::string> report_ids_;                                // of the open reports
  std::unordered_set<std::string> passed_;
};

// Adds to `problems` each name of a record's Objectives field that is no
// objective of `table`, or that its form does not show (a review record
// naming a configuration management objective), naming the record.
void CheckRecordObjectives(const RecordSet& records, const DataItem& template_root, const ObjectiveTable& table,
                           std::vector<std::string>& problems);

// Whether a problem report's Affects names something: an objective id or a label the dataset carries.
bool AnyProblemReportAffects(const RecordSet& records);

// Adds to `problems` each name of a problem report's Affects field that is
// neither an objective of `table` nor a label an item of `graph` carries:
// an open report naming it holds back no objective, so a typo would let one
// show met unseen.
void CheckProblemReportAffects(const RecordSet& records, const ObjectiveTable& table, const TraceGraph& graph,
                               std::vector<std::string>& problems);

}  // namespace rurirud
