// The findings of a check as a compiler's lines, as CSV and as a JUnit XML report.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "check/check_rules.h"

namespace rurirud {

// Where the findings are: the dataset as named, and the line of each
// item's start tag by graph index (empty: lines unknown, 0 given).
struct FindingPlaces {
  std::string file;
  std::vector<long> lines;
  long LineOf(int item) const;
};

// FILE:LINE: error: SRD 6.2 "Attitude Compensation": [SR2] traces to SR9, which no item carries [reference-to-nothing]
// one line per finding, then "FILE: N errors, M warnings".
std::string FindingsText(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items);
// The same written to `out` as it is made, a block at a time.
void WriteFindingsText(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                       std::ostream& out);

// A header line, then one row per finding, every field quoted: file, line, severity, rule,
// document, section, title, label, message.
std::string FindingsCsv(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items);
void WriteFindingsCsv(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                      std::ostream& out);

// One test suite, one test case per rule: failed by its error findings,
// passed with its warnings as output, skipped when disabled.
std::string FindingsJunit(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                          const CheckOptions& options);

// How many findings are errors.
long ErrorCount(const std::vector<Finding>& findings);

}  // namespace rurirud
