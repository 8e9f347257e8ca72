// The compliance matrix as CSV and as a DocBook XML 4.5 article, and the status summary.
#pragma once

#include <functional>
#include <string>

#include "objectives/compliance.h"

namespace rurirud {

struct ComplianceContext {
  std::string project;   // shown in titles, e.g. the dataset's file name
  std::string standard;  // e.g. "DO-178B"
  // The address of a carrying section in a published site, or "" for none;
  // unset, sections are not linked.
  std::function<std::string(const DataItem& item, int document)> section_url;
};

// RFC 4180: every field quoted, quotes doubled, CRLF line ends. The first
// row names the columns; the applicable objectives follow in table order,
// then those not applicable at the level.
std::string ComplianceCsv(const ComplianceReport& report, const ObjectiveTable& table);

// A complete DocBook XML 4.5 article with the summary, the sections per
// document, and the applicable and the not applicable objectives in two
// tables.
std::string ComplianceDocbook(const ComplianceReport& report, const ObjectiveTable& table,
                              const ComplianceContext& context);

// The lines the status command prints.
std::string ComplianceSummary(const ComplianceReport& report, const ComplianceContext& context);

// The description as the matrix shows it: with " (to confirm against the
// standard)" where the row's reading is uncertain.
std::string MatrixDescription(const Objective& objective);

}  // namespace rurirud
