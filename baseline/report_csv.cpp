// The spreadsheet of changes: one row per kind of change of a section.
#include <string>
#include <string_view>

#include "baseline/report_parts.h"
#include "baseline/reports.h"

namespace rurirud {

namespace {

void Field(std::string& out, std::string_view value, bool last) {
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += last ? "\"\r\n" : "\",";
}

}  // namespace

void WriteCsvReport(const Comparison& comparison, std::ostream& out) {
  std::string rows = "\"Document\",\"Section\",\"Old section\",\"Change\",\"Title\"\r\n";
  for (const DocumentChanges& document : comparison.documents) {
    for (const SectionChange& change : document.changes) {
      for (int k = 0; k < kChangeKindCount; ++k) {
        const ChangeKind kind = static_cast<ChangeKind>(k);
        // The old number beside the new one tells a renumbering.
        if (!change.Has(kind) || kind == ChangeKind::Renumbered) continue;
        Field(rows, document.code, false);
        Field(rows, change.section, false);
        Field(rows, change.old_section, false);
        Field(rows, ChangeKindName(kind), false);
        Field(rows, ChangeTitle(comparison, change), true);
      }
    }
  }
  out << rows;
}

}  // namespace rurirud
