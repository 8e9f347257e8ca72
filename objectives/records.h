// The project's records (review records, test results, problem reports, SQA, SCM and conformity review records), read
// from their items.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dataset/data_item.h"

namespace rurirud {

enum class RecordKind { kReview, kTestResult, kProblemReport, kSqa, kScm, kConformityReview };

constexpr RecordKind kRecordKinds[] = {RecordKind::kReview, RecordKind::kTestResult, RecordKind::kProblemReport,
                                       RecordKind::kSqa,    RecordKind::kScm,        RecordKind::kConformityReview};

// The item type of a record of the kind, "Review_Record" and so on.
const char* RecordTypeName(RecordKind kind);

// The type of the group that holds the kind's records, "Review_Records" and so on.
const char* RecordGroupName(RecordKind kind);

// The fields of the kind's form, in the form's order, as it spells them.
std::vector<std::string> RecordFieldNames(RecordKind kind);

enum class Verdict { kNone, kPass, kFail };

// One filled record. Its text holds one field per line, "Name: value"; a
// line that begins with no field name of its kind continues the field above.
struct Record {
  RecordKind kind = RecordKind::kReview;
  const DataItem* item = nullptr;
  std::string identifier;  // the identifier its title begins with, "RR-001"; empty when none
  std::vector<std::pair<std::string, std::string>> fields;  // the field names as the kind spells them, values trimmed

  // The names a list field gives ("Objectives", "Affects", "Test case",
  // "Reviewed"), split at white space, commas and semicolons, brackets dropped.
  std::vector<std::string> objectives;
  std::vector<std::string> affects;
  std::vector<std::string> test_cases;
  std::string author;
  std::string reviewer;      // the Reviewer, or for SQA, SCM and conformity records the Auditor
  bool independent = false;  // "Independent: yes"
  bool open = false;         // a problem report whose Status is not "closed"
  Verdict verdict = Verdict::kNone;

  // The value of field `name` (as the kind spells it), or nullptr.
  const std::string* Field(const std::string& name) const;
  // Independent: yes, with a reviewer who is not the author (both named).
  bool ShowsIndependence() const;
};

struct RecordSet {
  std::vector<Record> records;  // in reading order
  // What could not be read as the form asks, each naming the record's item.
  std::vector<std::string> problems;
  std::unordered_map<const DataItem*, size_t> by_item;  // item -> index into records
  std::unordered_map<std::string, size_t> first_with;   // identifier -> index of the first record with it

  const Record* Of(const DataItem& item) const;
  // "record-RR-001": the anchor of the first record with its identifier, so
  // that a page can point at it; "" for a record without identifier or one
  // whose identifier an earlier record has.
  std::string AnchorOf(const Record& record) const;
};

// The records below `root`: the items whose type is a record type, or that
// sit in a record group ("Review_Records" ...) without a type of their own.
// A form still "TBD" is no record. Iterative; linear in the items and texts.
RecordSet ReadRecords(const DataItem& root);

}  // namespace rurirud
