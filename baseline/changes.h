// What changed between two baselines, document by document and section by
// section, with the trace impact of the changed items.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/item_matching.h"
#include "baseline/text_diff.h"
#include "baseline/trace_impact.h"

namespace rurirud {

enum class ChangeKind : uint8_t { Added, Removed, Moved, Renumbered, Retitled, Text, Documents, Applicability };
constexpr int kChangeKindCount = 8;

// "added", "removed", "moved", "renumbered", "retitled", "text",
// "documents", "applicability".
const char* ChangeKindName(ChangeKind kind);
// The same, except that a section only renumbered is "moved" too: the
// spreadsheet's Change column knows seven kinds.
const char* ChangeKindCsvName(ChangeKind kind);

// The pseudo-document of the items that belong to no document (the front
// matter among them).
constexpr int kNoDocument = kDocumentCount;

struct SectionChange {
  int new_item = -1;  // -1: removed
  int old_item = -1;  // -1: added
  std::string section;      // number in the new baseline ("" when none)
  std::string old_section;  // number in the old baseline
  uint32_t kinds = 0;       // bit per ChangeKind
  std::shared_ptr<const std::vector<DiffLine>> text_diff;  // with Text
  std::vector<int> documents_gained;  // with Documents: document indexes
  std::vector<int> documents_lost;
  bool Has(ChangeKind kind) const { return (kinds >> static_cast<int>(kind)) & 1u; }
};

struct DocumentChanges {
  int document = 0;   // 0..13 or kNoDocument
  std::string code;   // in the names of the mode; "-" for no document
  std::string title;
  std::vector<SectionChange> changes;  // in the order of the new baseline
  std::array<int, kChangeKindCount> counts{};
};

struct CompareOptions {
  std::vector<int> documents;  // empty: every document and the items in none
};

struct Comparison {
  const Baseline* old_baseline = nullptr;
  const Baseline* new_baseline = nullptr;
  Standard standard = Standard::Unknown;
  ItemMatch match;
  std::vector<DocumentChanges> documents;  // those with changes, in the table's order
  std::vector<TraceImpact> impact;          // per changed traced item, in report order
  bool Changed() const { return !documents.empty(); }
};

// The items' titles and numbers in the report come from the two baselines,
// which must outlive the comparison.
Comparison Compare(const Baseline& old_baseline, const Baseline& new_baseline, const CompareOptions& options);

// Document index for a code of either mode or a file attribute ("SRD",
// "HRD", "DD", "SDD"), letter case ignored; -1 when there is none.
int DocumentIndexForCode(const std::string& code);

// The two-character form of an applicability entry, as the file writes it.
std::string ApplicabilityText(uint32_t entry);

// Where an item stands, for the reader: "SRD 3.2" in the first of the
// requirements, design and verification documents (then the others) that
// numbers it, or "" when none does.
std::string ItemPlace(const DataItem& item, bool do254);

}  // namespace rurirud
