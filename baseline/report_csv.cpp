// The spreadsheet of changes: one row per kind of change of a section.
#include "baseline/report_parts.h"
#include "baseline/reports.h"

namespace rurirud {

namespace {

void Field(std::ostream& out, const std::string& value, bool last) {
  out << '"';
  for (char c : value) {
    if (c == '"') out << '"';
    out << c;
  }
  out << '"' << (last ? "\r\n" : ",");
}

}  // namespace

void WriteCsvReport(const Comparison& comparison, std::ostream& out) {
  out << "\"Document\",\"Section\",\"Old section\",\"Change\",\"Title\"\r\n";
  for (const DocumentChanges& document : comparison.documents) {
    for (const SectionChange& change : document.changes) {
      for (int k = 0; k < kChangeKindCount; ++k) {
        const ChangeKind kind = static_cast<ChangeKind>(k);
        if (!change.Has(kind)) continue;
        Field(out, document.code, false);
        Field(out, change.section, false);
        Field(out, change.old_section, false);
        Field(out, ChangeKindCsvName(kind), false);
        Field(out, ChangeTitle(comparison, change), true);
      }
    }
  }
}

}  // namespace rurirud
