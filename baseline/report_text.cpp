// The plain-text report: a stat line per document, then the details.
#include <algorithm>
#include <cstdint>

#include "baseline/report_parts.h"
#include "baseline/reports.h"

namespace rurirud {

namespace {

// Writes a comparison as aligned plain text in three parts: a count line per document, each
// document's changes, and the trace impact. Columns are measured in a first pass over the data and
// filled in a second, so a new column value must be added to both. Widths count bytes, and text
// longer than its column is written whole rather than cut. Wording comes from the shared report
// functions, while the marks for changed lines and words are set here.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Marks changes inside the line: a limit going from 10 to 20 reads "limit [-10-]{+20+}".
void WriteWords(const DiffLine& line, std::ostream& out) {
  for (const WordPiece& piece : line.words) {
    switch (piece.kind) {
      case WordPiece::Same:
        out << piece.text;
        break;
      case WordPiece::Removed:
        out << "[-" << piece.text << "-]";
        break;
      case WordPiece::Added:
        out << "{+" << piece.text << "+}";
        break;
    }
  }
}

void WriteDiff(const std::vector<DiffLine>& lines, std::ostream& out) {
  for (const DiffLine* line : ShownDiffLines(lines)) {
    out << "      ";
    if (line == nullptr) {
      out << "...\n";
      continue;
    }
    switch (line->kind) {
      case DiffLine::Same:
        out << "  " << line->new_text;
        break;
      case DiffLine::Removed:
        out << "- " << line->old_text;
        break;
      case DiffLine::Added:
        out << "+ " << line->new_text;
        break;
      case DiffLine::Changed:
        out << "~ ";
        WriteWords(*line, out);
        break;
    }
    out << '\n';
  }
}

// Only the first row carries the heading; later rows have blanks of the same width, so the parties
// line up. The width of 13 leaves two spaces after "traced from", the longer of the two headings.
void WriteParties(const Comparison& comparison, const char* heading, const std::vector<TraceParty>& parties,
                  long left_out, std::ostream& out) {
  bool first = true;
  for (const TraceParty& party : parties) {
    out << "    " << Padded(first ? heading : "", 13);
    first = false;
    // This must be tested before PartyText is called, which would otherwise index the old items
    // with -1.
    if (party.new_item < 0 && party.old_item < 0) {
      out << party.name << " (no item of the dataset)";
    } else {
      out << PartyText(comparison, party.new_item, party.old_item) << ", via " << party.name;
    }
    const std::string presence = LinkPresence(party);
    if (!presence.empty()) out << " (" << presence << ")";
    out << '\n';
  }
  // With no party listed above, this row is the first and takes the heading itself.
  if (left_out > 0) out << "    " << Padded(first ? heading : "", 13) << MoreParties(left_out) << '\n';
}

}  // namespace

void WriteTextReport(const Comparison& comparison, std::ostream& out) {
  // Without changed documents nothing at all is written, neither the heading line nor the trace
  // impact.
  if (comparison.documents.empty()) return;
  out << "Comparing " << comparison.old_baseline->file << " with " << comparison.new_baseline->file << " ("
      << StandardName(comparison.standard) << ")\n";
  size_t code_width = 0;
  size_t count_width = 0;
  size_t sections = 0;
  for (const DocumentChanges& document : comparison.documents) {
    code_width = std::max(code_width, document.code.size());
    count_width = std::max(count_width, std::to_string(document.changes.size()).size());
    // This sums over documents, so a section listed as changed in two documents counts twice.
    sections += document.changes.size();
  }
  for (const DocumentChanges& document : comparison.documents) {
    out << ' ' << Padded(document.code, code_width) << " | "
        << RightAligned(std::to_string(document.changes.size()), count_width) << "  " << CountsText(document) << '\n';
  }
  const size_t documents = comparison.documents.size();
  out << ' ' << documents << (documents == 1 ? " document" : " documents") << " changed, " << sections
      << (sections == 1 ? " section" : " sections") << " changed\n";

  for (const DocumentChanges& document : comparison.documents) {
    out << '\n' << document.code << "  " << document.title << '\n';
    // Starts at 1 to leave room for the "-" that stands in for an empty section number.
    size_t number_width = 1;
    // The word "renumbered" widens the column only when the document has such rows; the changes
    // may widen it further.
    size_t kinds_width = document.renumbered.empty() ? 0 : std::string("renumbered").size();
    for (const SectionChange& change : document.changes) {
      number_width = std::max(number_width, change.section.size());
      kinds_width = std::max(kinds_width, KindsText(change).size());
    }
    for (const RenumberedRun& run : document.renumbered) number_width = std::max(number_width, run.first.size());
    size_t next_run = 0;
    // Writes the runs that belong before the change at `position`. next_run lives outside the
    // lambda, so each run is written once; this relies on the runs being sorted by `before`. A run
    // with `before` 2 appears just ahead of changes[2].
    auto runs_before = [&](size_t position) {
      for (; next_run < document.renumbered.size() && document.renumbered[next_run].before <= position; ++next_run) {
        const RenumberedRun& run = document.renumbered[next_run];
        out << "  " << Padded(std::string(run.first), number_width) << "  " << Padded("renumbered", kinds_width) << "  "
            << RunText(comparison, run) << '\n';
      }
    };
    for (size_t i = 0; i < document.changes.size(); ++i) {
      runs_before(i);
      const SectionChange& change = document.changes[i];
      out << "  " << Padded(change.section.empty() ? "-" : std::string(change.section), number_width) << "  "
          << Padded(KindsText(change), kinds_width) << "  " << ChangeTitle(comparison, change);
      const std::vector<std::string> notes = ChangeNotes(comparison, change);
      // The first note opens the bracket and later ones follow a semicolon, as in " (was 3.2; now
      // also in SVCP)"; the bracket is closed only if there was a note.
      for (size_t n = 0; n < notes.size(); ++n) out << (n == 0 ? " (" : "; ") << notes[n];
      if (!notes.empty()) out << ')';
      out << '\n';
      if (change.text_diff) WriteDiff(*change.text_diff, out);
    }
    // The largest possible position flushes the runs that come after the last change, or all runs
    // if the document has no other changes.
    runs_before(SIZE_MAX);
  }

  if (comparison.impact.empty()) return;
  out << "\nTrace impact\n";
  for (const TraceImpact& impact : comparison.impact) {
    out << "  " << PartyText(comparison, impact.new_item, impact.old_item);
    // The title comes from whichever baseline has the item, so these marks tell the reader which
    // side lacks it.
    if (impact.new_item < 0) out << " (removed)";
    if (impact.old_item < 0) out << " (added)";
    out << '\n';
    if (impact.names.empty() && impact.named_by.empty()) out << "    no trace links\n";
    WriteParties(comparison, "traces to", impact.names, impact.names_left_out, out);
    WriteParties(comparison, "traced from", impact.named_by, impact.named_by_left_out, out);
  }
}

}  // namespace rurirud
