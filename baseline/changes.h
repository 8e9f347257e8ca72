// What changed between two baselines, document by document and section by
// section, with the trace impact of the changed items.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/item_matching.h"
#include "baseline/text_diff.h"
#include "baseline/trace_impact.h"

namespace rurirud {

enum class ChangeKind : uint8_t { Added, Removed, Moved, Renumbered, Retitled, Text, Documents, Applicability };
constexpr int kChangeKindCount = 8;

// "added", "removed", "moved", "renumbered", "retitled", "text",
// "documents", "applicability". A section that is only renumbered, because
// sections before or above it came, went or moved, has not changed itself:
// it is told in runs (RenumberedRun), never as a change of its own.
const char* ChangeKindName(ChangeKind kind);

// The pseudo-document of the items that belong to no document (the front
// matter among them).
constexpr int kNoDocument = kDocumentCount;

// Section numbers and titles are views into the two baselines.
struct SectionChange {
  int new_item = -1;                                       // -1: removed
  int old_item = -1;                                       // -1: added
  std::string_view section;                                // number in the new baseline ("" when none)
  std::string_view old_section;                            // number in the old baseline
  uint32_t kinds = 0;                                      // bit per ChangeKind
  std::shared_ptr<const std::vector<DiffLine>> text_diff;  // with Text
  std::vector<int> documents_gained;                       // with Documents: document indexes
  std::vector<int> documents_lost;
  bool Has(ChangeKind kind) const { return (kinds >> static_cast<int>(kind)) & 1u; }
};

// Sections that follow one another in the document and only changed their
// numbers.
struct RenumberedRun {
  size_t before = 0;  // stands before changes[before] (or after the last)
  int count = 0;
  int first_item = -1;  // the run's first and last sections, new baseline
  int last_item = -1;
  int first_old_item = -1;  // and old baseline (a run follows the old order)
  int last_old_item = -1;
  std::string_view first, last;          // numbers in the new baseline
  std::string_view old_first, old_last;  // and in the old one
};

struct DocumentChanges {
  int document = 0;  // 0..13 or kNoDocument
  std::string code;  // in the names of the mode; "-" for no document
  std::string title;
  std::vector<SectionChange> changes;  // in the order of the new baseline
  std::vector<RenumberedRun> renumbered;
  std::array<int, kChangeKindCount> counts{};  // Renumbered: sections in runs
};

struct CompareOptions {
  std::vector<int> documents;  // empty: every document and the items in none
};

struct Comparison {
  const Baseline* old_baseline = nullptr;
  const Baseline* new_baseline = nullptr;
  const Standard* standard = nullptr;  // nullptr: neither baseline tells
  ItemMatch match;
  std::vector<DocumentChanges> documents;  // those with changes, in the table's order
  std::vector<TraceImpact> impact;         // per changed traced item, in report order
  // Some section changed (renumbering alone is not a change).
  bool Changed() const {
    for (const DocumentChanges& document : documents) {
      if (!document.changes.empty()) return true;
    }
    return false;
  }
};

// The items' titles and numbers in the report come from the two baselines,
// which must outlive the comparison.
Comparison Compare(const Baseline& old_baseline, const Baseline& new_baseline, const CompareOptions& options);

// Document index for a code of either mode or a file attribute ("SRD",
// "HRD", "DD", "SDD"), letter case ignored; -1 when there is none.
int DocumentIndexForCode(const std::string& code);

// The two-character form of an applicability entry, as the file writes it.
std::string ApplicabilityText(uint32_t entry);

// The document an item is named by: the first of the requirements, design
// and verification documents (then the others) that numbers it, or -1.
int ItemPlaceDocument(const DataItem& item);

// Where an item stands, for the reader: "SRD 3.2" in ItemPlaceDocument,
// or "" when no document numbers it.
std::string ItemPlace(const DataItem& item, bool do254);

}  // namespace rurirud
