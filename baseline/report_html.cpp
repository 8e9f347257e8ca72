// The report as a page: a table of documents, each document's changes with
// the changed words marked, and the trace impact.
#include <cstdint>

#include "baseline/report_parts.h"
#include "baseline/reports.h"

namespace rurirud {

namespace {

// Streams the changes report to the caller as one self-contained HTML page with its styles inline.
// A summary table links down to a heading per document, under which the changed sections and the
// renumbered runs are merged into one table. The trace impact follows as a table of its own, with
// a cell for each direction. Unlike the DocBook report it takes no link callback, so section
// numbers stay plain text. Only the finished pieces of text are escaped; the tags around them are
// written as they are.
std::string Escaped(const std::string& text) { return MarkupEscaped(text); }

// A page of its own when the site's style sheet is not at hand.
constexpr const char kPageStyle[] =
    R"(body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;color:#222;line-height:1.4}
h1{font-size:1.5em}h2{font-size:1.25em;border-bottom:1px solid #ccc;margin-top:2em}
table{border-collapse:collapse;margin:.5em 0}th,td{border:1px solid #ccc;padding:.2em .5em;text-align:left;vertical-align:top}
th{background:#f2f2f2}
)";

// What the changes add to either style sheet.
constexpr const char kChangesStyle[] = R"(td.number{white-space:nowrap;font-variant-numeric:tabular-nums}
.notes{color:#57606a}.kind{white-space:nowrap}tr.renumbered td{color:#57606a}
pre.diff{margin:.3em 0;padding:.3em .5em;background:#f6f8fa;border-left:3px solid #d0d7de;white-space:pre-wrap;font-size:.88rem}
del{background:#ffebe9;text-decoration:line-through}ins{background:#dafbe1;text-decoration:none}del+ins{margin-left:.3em}
.gap{color:#888}
@media print{pre.diff{border-left-color:#888}}
)";

// The strings are taken by position, so their order must stay that of DiffMarkup. The classes
// "diff" and "gap" and the del and ins tags are what kChangesStyle selects on; its del+ins rule
// sets replaced words apart, while whole lines sit in spans of their own and are not touched by
// it.
const DiffMarkup kDiffMarkup = {
    "<pre class=\"diff\">",
    "</pre>",
    "<span class=\"gap\">\xE2\x80\xA6</span>",
    "<span class=\"removed\">- <del>",
    "</del></span>",
    "<span class=\"added\">+ <ins>",
    "</ins></span>",
    "<del>",
    "</del>",
    "<ins>",
    "</ins>",
};

// Fills one table cell. An empty list gives a dash rather than an empty ul, so the reader can tell
// that the direction has no links.
void WriteParties(const Comparison& comparison, const std::vector<TraceParty>& parties, long left_out,
                  std::ostream& out) {
  if (parties.empty()) {
    out << "\xE2\x80\x94";
    return;
  }
  out << "<ul>";
  for (const TraceParty& party : parties) {
    out << "<li>";
    // Neither baseline has an item for this name, so there is no place or title to print, only the
    // name as it was written.
    if (party.new_item < 0 && party.old_item < 0) {
      out << Escaped(party.name) << " <span class=\"notes\">(no item of the dataset)</span>";
    } else {
      out << Escaped(PartyText(comparison, party.new_item, party.old_item)) << " <span class=\"notes\">via "
          << Escaped(party.name) << "</span>";
    }
    const std::string presence = LinkPresence(party);
    if (!presence.empty()) out << " <span class=\"notes\">(" << presence << ")</span>";
    out << "</li>";
  }
  // The parties counted here are not in the list; one last entry stands for them together.
  if (left_out > 0) out << "<li class=\"notes\">" << MoreParties(left_out) << "</li>";
  out << "</ul>";
}

}  // namespace

void WriteHtmlReport(const Comparison& comparison, std::ostream& out, const std::string& site_css) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>Changes between baselines</title>\n";
  // site_css is the text of a style sheet, not a path to one, and replaces kPageStyle when given.
  // kChangesStyle comes last in both cases, so its rules win over earlier ones of equal
  // specificity. Nothing is escaped, because a style element does not decode entities.
  out << "<style>\n" << (site_css.empty() ? std::string(kPageStyle) : site_css) << kChangesStyle << "</style>\n";
  out << "</head>\n<body class=\"changes\">\n<h1>Changes between baselines</h1>\n";
  out << "<p>Old baseline: <code>" << Escaped(comparison.old_baseline->file) << "</code><br>New baseline: <code>"
      << Escaped(comparison.new_baseline->file) << "</code><br>Standard: " << StandardName(comparison.standard)
      << "</p>\n";
  // Ends the page early, closing body and html itself; the trace impact is not reached on this
  // path.
  if (comparison.documents.empty()) {
    out << "<p>No section changed.</p>\n</body>\n</html>\n";
    return;
  }
  out << "<table class=\"summary\">\n<tr><th>Document</th><th>Sections changed</th><th>Changes</th></tr>\n";
  for (const DocumentChanges& document : comparison.documents) {
    // The anchor uses the document index, not the code, which depends on the mode and is "-" for
    // the items in no document. Document 3 links to "#doc-3", and the heading below must build its
    // id the same way.
    out << "<tr><td><a href=\"#doc-" << document.document << "\">" << Escaped(document.code) << "</a> "
        << Escaped(document.title) << "</td><td class=\"number\">" << document.changes.size() << "</td><td>"
        << Escaped(CountsText(document)) << "</td></tr>\n";
  }
  out << "</table>\n";
  for (const DocumentChanges& document : comparison.documents) {
    out << "<h2 id=\"doc-" << document.document << "\">" << Escaped(document.code) << " " << Escaped(document.title)
        << "</h2>\n<table class=\"changes\">\n<tr><th>Section</th><th>Change</th><th>Title</th></tr>\n";
    // Shared by the calls of runs_before and only moved forward, so a run is not repeated. Two
    // runs with `before` 1 both land between changes[0] and changes[1], in their stored order; a
    // run stored after one with a larger `before` would come out late.
    size_t next_run = 0;
    auto runs_before = [&](size_t position) {
      for (; next_run < document.renumbered.size() && document.renumbered[next_run].before <= position; ++next_run) {
        const RenumberedRun& run = document.renumbered[next_run];
        // The number column shows just the first section of the run; RunText has to tell the rest.
        out << "<tr class=\"renumbered\"><td class=\"number\">" << Escaped(std::string(run.first))
            << "</td><td class=\"kind\">renumbered</td><td class=\"notes\">" << Escaped(RunText(comparison, run))
            << "</td></tr>\n";
      }
    };
    for (size_t i = 0; i < document.changes.size(); ++i) {
      runs_before(i);
      const SectionChange& change = document.changes[i];
      // A removed section has no number in the new baseline, and the dash keeps its cell from
      // being blank.
      out << "<tr><td class=\"number\">"
          << Escaped(change.section.empty() ? std::string("\xE2\x80\x94") : std::string(change.section))
          << "</td><td class=\"kind\">" << Escaped(KindsText(change)) << "</td><td>"
          << Escaped(ChangeTitle(comparison, change));
      const std::vector<std::string> notes = ChangeNotes(comparison, change);
      if (!notes.empty()) {
        out << " <span class=\"notes\">(";
        for (size_t n = 0; n < notes.size(); ++n) out << (n == 0 ? "" : "; ") << Escaped(notes[n]);
        out << ")</span>";
      }
      // The pointer is set only for a change of text. The diff goes inside the title cell, so the
      // row keeps its three columns.
      if (change.text_diff) WriteMarkupDiff(*change.text_diff, kDiffMarkup, out);
      out << "</td></tr>\n";
    }
    // No index is as large as SIZE_MAX, so this empties what is left: the runs whose `before`
    // equals the number of changes.
    runs_before(SIZE_MAX);
    out << "</table>\n";
  }
  if (!comparison.impact.empty()) {
    out << "<h2 id=\"trace-impact\">Trace impact</h2>\n<table class=\"impact\">\n"
        << "<tr><th>Changed item</th><th>Traces to</th><th>Traced from</th></tr>\n";
    for (const TraceImpact& impact : comparison.impact) {
      out << "<tr><td>" << Escaped(PartyText(comparison, impact.new_item, impact.old_item));
      if (impact.new_item < 0) out << " <span class=\"notes\">(removed)</span>";
      if (impact.old_item < 0) out << " <span class=\"notes\">(added)</span>";
      out << "</td><td>";
      // The cells must follow the header: `names` holds what the item traces to, `named_by` what
      // traces to it.
      WriteParties(comparison, impact.names, impact.names_left_out, out);
      out << "</td><td>";
      WriteParties(comparison, impact.named_by, impact.named_by_left_out, out);
      out << "</td></tr>\n";
    }
    out << "</table>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace rurirud
