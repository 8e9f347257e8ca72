// Pieces that every form of the report words the same way.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "baseline/changes.h"

namespace rurirud {

// Text for HTML or XML: markup characters escaped, control characters as
// spaces, and the bytes that are no UTF-8 taken as the Latin-1 characters
// they are where the file had character references.
std::string MarkupEscaped(const std::string& text);

// "retitled, text": the kinds of one section change in their order.
std::string KindsText(const SectionChange& change);

// The section's title in the new baseline, or in the old one when removed.
const std::string& ChangeTitle(const Comparison& comparison, const SectionChange& change);

// What the kinds leave unsaid: "was 3.2", "title was \"...\"", "now also
// in SVCP", "no longer in SDD", "applicability BB Y1 -> I1".
std::vector<std::string> ChangeNotes(const Comparison& comparison, const SectionChange& change);

// A run of renumbered sections: "Title (was 3.2)" for one, "4 sections,
// 3.3 to 3.5 (were 3.2 to 3.4)" for more.
std::string RunText(const Comparison& comparison, const RenumberedRun& run);

// "1 added, 2 text": a document's counts, kinds with none left out.
std::string CountsText(const DocumentChanges& document);

// The diff lines worth showing: each change with one unchanged line on
// either side; a null entry stands for unchanged lines left out.
std::vector<const DiffLine*> ShownDiffLines(const std::vector<DiffLine>& lines);

// How a markup report shows a text difference: the block around it, the
// line for left-out unchanged lines, and the tags around removed and added
// lines and words.
struct DiffMarkup {
  const char* open;
  const char* close;
  const char* gap;
  const char* removed_line_start;
  const char* removed_line_end;
  const char* added_line_start;
  const char* added_line_end;
  const char* removed_words_start;
  const char* removed_words_end;
  const char* added_words_start;
  const char* added_words_end;
};

// The shown diff lines (ShownDiffLines), escaped, in `markup`: "  " before
// an unchanged line, "~ " before a changed one; one line each.
void WriteMarkupDiff(const std::vector<DiffLine>& lines, const DiffMarkup& markup, std::ostream& out);

// An item of the trace impact: "SVCP 2.1 TC-001 Accuracy", from the new
// baseline where it is there.
std::string PartyText(const Comparison& comparison, int new_item, int old_item);

// "and 3 more": what a capped list of trace parties left out.
std::string MoreParties(long left_out);

// "" when the link is in both baselines, else which one has it.
const char* LinkPresence(const TraceParty& party);

}  // namespace rurirud
