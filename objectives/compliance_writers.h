// The compliance matrix as CSV and as a DocBook XML 4.5 article, and the status summary.
#pragma once

#include <functional>
#include <string>

#include <vector>

#include "objectives/compliance.h"
#include "objectives/matrix_header.h"
#include "objectives/objective_coverage.h"

namespace rurirud {

struct ComplianceContext {
  std::string project;   // shown in titles, e.g. the dataset's file name
  std::string standard;  // e.g. "DO-178B"
  // The address of a carrying section in a published site, or "" for none;
  // unset, sections are not linked.
  std::function<std::string(const DataItem& item, int document)> section_url;
  // The address of a record (an item in no document) in a published site, or "" for none.
  std::function<std::string(const DataItem& record)> record_url;
  MatrixHeader header;                     // the article's header block, shown when it has an identifier
  std::vector<MeasuredCoverage> coverage;  // the trace and test coverage section, shown when not empty
  // A coverage bar as DocBook, from its percentage (-1: nothing to count); unset: figures only.
  std::function<std::string(int percent, bool required)> coverage_bar;
};

// The role attribute of the article's objective tables, for stylesheets
// that lay them out (landscape pages, narrow type).
extern const char kComplianceTableRole[];  // "compliance-matrix"

// RFC 4180: every field quoted, quotes doubled, CRLF line ends. The first
// row names the columns; one row per objective follows, in table order.
// The first seven columns are those the matrix always had; the table, the
// paragraph, the control category of each output, the sections by role,
// "to confirm", the independence shown and the open problem reports follow.
std::string ComplianceCsv(const ComplianceReport& report, const ObjectiveTable& table);

// A complete DocBook XML 4.5 article: the header block, the summary, the
// sections per document, the measured coverages and one table of objectives
// per table of the standard (DO-254: per process section).
std::string ComplianceDocbook(const ComplianceReport& report, const ObjectiveTable& table,
                              const ComplianceContext& context);

// "the accomplishment summary claims compliance (SAS 14) while 3 applicable
// objectives are not met at level B", or "" when its claim is not contradicted.
std::string ContradictedClaim(const ComplianceReport& report);

// The lines the status command prints.
std::string ComplianceSummary(const ComplianceReport& report, const ComplianceContext& context);

// "SVCP CC1; SVR CC2": the control category of each output at the report's
// level; "" for an objective that does not apply there.
std::string ControlsAtLevel(const Objective& objective, const ObjectiveCompliance& entry, char level);

// The sections of the carriers that have `role`, e.g. "SVP 6.1; SVCP 8.2", in reading order.
std::vector<std::string> SectionsWithRole(const ObjectiveCompliance& entry, CarrierRole role, bool do254_mode);

}  // namespace rurirud
