// The completion status of a dataset against a framework's objectives at one assurance level.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/objective_table.h"

namespace rurirud {

enum class ObjectiveStatus { kAddressed, kPlaceholder, kMissing, kNotApplicable };

// "addressed", "placeholder", "missing", "not applicable".
const char* StatusName(ObjectiveStatus status);

// What the dataset shows of an objective at the level, by the roles of the
// carriers whose text says something and, for objectives the trace
// measures, by the trace matrices. In rising order of evidence.
enum class EvidenceStatus {
  kNotApplicable,
  kMissing,            // no carrier at the level
  kPlaceholder,        // carriers, none with text of its own
  kPlanned,            // only plan carriers have text
  kProceduresWritten,  // procedure carriers have text, no result carrier does
  kTraceGaps,          // result carriers have text, but the trace matrices show a gap
  kOpenProblemReport,  // it would be met, but an open problem report names it or a label of a carrier
  kMet,                // result carriers have text, the trace (where it measures) has no gap, no report is open
};
constexpr int kEvidenceStatusCount = 8;

// "not applicable", "missing", "placeholder", "planned", "procedures
// written", "results with trace gaps", "open problem report", "met".
const char* EvidenceName(EvidenceStatus status);

// Text that says nothing yet: empty (after white space), "TBD" or "(TBD)".
bool IsPlaceholderText(const std::string& text);

struct ObjectiveCompliance {
  int objective = 0;         // index into the table
  char applicability = '-';  // at the level: 'I', 'Y' or '-'
  ObjectiveStatus status = ObjectiveStatus::kMissing;
  std::vector<const DataItem*> carriers;  // dataset items that carry it at the level, in reading order
  std::vector<CarrierRole> roles;         // the role of each carrier, in the same order
  EvidenceStatus evidence = EvidenceStatus::kMissing;
  bool independence_shown = false;                // a record of it says Independent: yes, reviewer not the author
  std::vector<std::string> open_problem_reports;  // identifiers of the open reports that name it or a carrier's label
};

struct DocumentProgress {
  int sections = 0;
  int written = 0;  // sections whose own text says something
  int tbd = 0;      // sections still "TBD": placeholder text and no sub-section to hold content
};

struct ComplianceReport {
  char level = 'A';
  bool do254_mode = false;                      // document codes are DO-254's
  std::vector<ObjectiveCompliance> objectives;  // in table order
  std::array<DocumentProgress, kDocumentCount> documents{};
  int applicable = 0;
  int with_independence = 0;
  int addressed = 0;
  int placeholder = 0;
  int missing = 0;
  int not_applicable = 0;
  int to_confirm = 0;                                // applicable objectives whose reading is to be confirmed
  std::array<int, kEvidenceStatusCount> evidence{};  // objectives per EvidenceStatus
  int independence_shown = 0;                        // applicable objectives with independence shown by records
  int independence_not_shown = 0;  // applicable objectives that need independence and have no record showing it
  int with_open_reports = 0;       // applicable objectives named by an open problem report
  // What the records' texts could not give as their forms ask, each naming the record.
  std::vector<std::string> record_problems;
  // The accomplishment summary's compliance statement and whether it claims compliance.
  const DataItem* compliance_statement = nullptr;
  bool claims_compliance = false;

  // Applicable objectives that are not met.
  int NotMet() const { return applicable - evidence[static_cast<size_t>(EvidenceStatus::kMet)]; }
  // The statement claims compliance while applicable objectives are not met.
  bool ClaimContradicted() const { return claims_compliance && NotMet() > 0; }
};

// Gives each objective of `table` its status at `level` ('A'..'D') in a
// dataset whose sections are numbered (NumberSections, or a build) and
// whose applicability is propagated (as loading leaves it). Only the items
// that pruning to the level would keep count, with the numbers they have.
ComplianceReport ComputeCompliance(const DataItem& dataset_root, const DataItem& template_root,
                                   const ObjectiveTable& table, char level, bool do254_mode);

// Pruning's rule: the item stays at applicability entry `entry` (3..7).
bool KeptAtEntry(const DataItem& item, size_t entry);

// The sections that carry an objective, e.g. "SRD 3.1", in reading order
// and document order within an item; a carrier in no document (a record)
// by its RecordName.
std::vector<std::string> CarryingSections(const ObjectiveCompliance& objective, bool do254_mode);

// How the matrix names a carrier in no document, such as a record: the
// identifier its title begins with ("RR-001"), or its title.
std::string RecordName(const DataItem& item);

// No document flag of the item is set: it belongs to no document of the set.
bool InNoDocument(const DataItem& item);

// The document code of index `document` (0..13) in the mode.
const char* DocumentCode(int document, bool do254_mode);

}  // namespace rurirud
