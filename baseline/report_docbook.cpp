// The report as a DocBook article, for a page of the published site.
#include <cstdint>
#include <sstream>

#include "baseline/report_parts.h"
#include "baseline/reports.h"

namespace rurirud {

namespace {

// Builds the changes report as one DocBook 4.5 article in memory and returns it as a string. The
// article gives the two baseline files and the standard, then a summary table, then a section per
// changed document with its diffs, and last the trace impact as a variable list. Section numbers
// and item places become links when the href callback is set and returns a target, and plain text
// otherwise. Titles, file names and numbers are escaped as they are written, and link targets too.
std::string X(const std::string& text) { return MarkupEscaped(text); }

// An empty number, as a removed section has in the new baseline, shows as a dash. kNoDocument
// equals kDocumentCount, so the range test keeps the pseudo-document away from the callback.
std::string Number(const SectionHref& href, int document, std::string_view number) {
  if (number.empty()) return "\xE2\x80\x94";
  const std::string target = href && document < kDocumentCount ? href(document, number) : std::string();
  const std::string shown = X(std::string(number));
  return target.empty() ? shown : "<ulink url=\"" + X(target) + "\">" + shown + "</ulink>";
}

// Filled by position: the block's open and close, the gap mark, then open and close pairs for a
// removed line, an added line, deleted words and inserted words. A swapped pair would still
// compile.
const DiffMarkup kDiffMarkup = {
    "<programlisting>", "</programlisting>",
    "\xE2\x80\xA6",     "- <phrase role=\"deleted\">",
    "</phrase>",        "+ <phrase role=\"inserted\">",
    "</phrase>",        "<phrase role=\"deleted\">",
    "</phrase>",        "<phrase role=\"inserted\">",
    "</phrase>",
};

// An item as PartyText names it, its place a link to its section when it is in the new baseline's documents.
std::string PartyMarkup(const Comparison& comparison, int new_item, int old_item, const SectionHref& href) {
  const std::string text = PartyText(comparison, new_item, old_item);
  // A removed item has no section in the new baseline to link to.
  if (new_item < 0 || !href) return X(text);
  const DataItem& item = *comparison.new_baseline->items[new_item];
  const int document = ItemPlaceDocument(item);
  // The text is "PLACE TITLE" when a document numbers the item.
  if (document < 0 || text.size() <= item.title.size() + 1) return X(text);
  const std::string target = href(document, item.section_numbers[document]);
  // The cut is made on the raw text, since escaping may change lengths, and each half is escaped
  // afterwards. For "SRD 3.2 Startup" it is 15 - 7 - 1 = 7, so "SRD 3.2" is linked and " Startup"
  // follows. The size check above keeps this unsigned subtraction from wrapping.
  const size_t place = text.size() - item.title.size() - 1;
  if (target.empty()) return X(text);
  return "<ulink url=\"" + X(target) + "\">" + X(text.substr(0, place)) + "</ulink>" + X(text.substr(place));
}

// Writes nothing for an empty list, heading included, because an itemizedlist needs at least one
// listitem.
void Parties(const Comparison& comparison, const char* heading, const std::vector<TraceParty>& parties, long left_out,
             const SectionHref& href, std::ostream& out) {
  if (parties.empty()) return;
  out << "<para>" << heading << ":</para><itemizedlist>";
  for (const TraceParty& party : parties) {
    out << "<listitem><para>";
    // With neither index set, the name led to no item on either side, so the name itself is all
    // there is to show.
    if (party.new_item < 0 && party.old_item < 0) {
      out << X(party.name) << " (no item of the dataset)";
    } else {
      out << PartyMarkup(comparison, party.new_item, party.old_item, href) << ", via " << X(party.name);
    }
    const std::string presence = LinkPresence(party);
    if (!presence.empty()) out << " (" << presence << ")";
    out << "</para></listitem>";
  }
  if (left_out > 0) out << "<listitem><para>" << MoreParties(left_out) << "</para></listitem>";
  out << "</itemizedlist>";
}

// Leaves the tbody open: the caller adds rows of three entries and then writes kTableEnd. The
// headings go out as given, without escaping.
void TableStart(std::ostream& out, const char* a, const char* b, const char* c) {
  out << " <informaltable frame=\"all\"><tgroup cols=\"3\"><thead><row><entry>" << a << "</entry><entry>" << b
      << "</entry><entry>" << c << "</entry></row></thead><tbody>\n";
}

// "SRD Software Requirements Data"; the items in no document have no code ("-" in the CSV) to show.
std::string Heading(const DocumentChanges& document) {
  return document.code == "-" ? document.title : document.code + " " + document.title;
}

const char kTableEnd[] = " </tbody></tgroup></informaltable>\n";

}  // namespace

std::string DocbookReport(const Comparison& comparison, const std::string& title, const SectionHref& href) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
         "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
      << "<article>\n <articleinfo>\n  <title>" << X(title) << "</title>\n </articleinfo>\n";
  out << " <para>Old baseline: <filename>" << X(comparison.old_baseline->file)
      << "</filename>. New baseline: <filename>" << X(comparison.new_baseline->file)
      << "</filename>. Standard: " << StandardName(comparison.standard) << ".</para>\n";
  // Returns before the trace impact, so the article has to be closed here as well.
  if (comparison.documents.empty()) {
    out << " <para>No section changed.</para>\n</article>\n";
    return out.str();
  }
  TableStart(out, "Document", "Sections changed", "Changes");
  for (const DocumentChanges& document : comparison.documents) {
    out << "  <row><entry>" << X(Heading(document)) << "</entry><entry>" << document.changes.size() << "</entry><entry>"
        << X(CountsText(document)) << "</entry></row>\n";
  }
  out << kTableEnd;
  for (const DocumentChanges& document : comparison.documents) {
    out << " <section>\n  <title>" << X(Heading(document)) << "</title>\n";
    TableStart(out, "Section", "Change", "Title");
    // Cursor into the renumbered runs, kept across calls of the lambda so that each run is written
    // once. It relies on the runs being in ascending order of `before`: with runs at 0 and 2 and
    // three changes, the first goes above changes[0] and the second between changes[1] and
    // changes[2].
    size_t next_run = 0;
    auto runs_before = [&](size_t position) {
      for (; next_run < document.renumbered.size() && document.renumbered[next_run].before <= position; ++next_run) {
        const RenumberedRun& run = document.renumbered[next_run];
        out << "  <row><entry>" << Number(href, document.document, run.first)
            << "</entry><entry>renumbered</entry><entry>" << X(RunText(comparison, run)) << "</entry></row>\n";
      }
    };
    for (size_t i = 0; i < document.changes.size(); ++i) {
      runs_before(i);
      const SectionChange& change = document.changes[i];
      out << "  <row><entry>" << Number(href, document.document, change.section) << "</entry><entry>"
          << X(KindsText(change)) << "</entry><entry><para>" << X(ChangeTitle(comparison, change));
      const std::vector<std::string> notes = ChangeNotes(comparison, change);
      // Two notes come out as " (first; second)"; the bracket is closed only if a note opened it.
      for (size_t n = 0; n < notes.size(); ++n) out << (n == 0 ? " (" : "; ") << X(notes[n]);
      if (!notes.empty()) out << ")";
      out << "</para>";
      if (change.text_diff) WriteMarkupDiff(*change.text_diff, kDiffMarkup, out);
      out << "</entry></row>\n";
    }
    // Writes the runs that stand after the last change, whose `before` no index of the loop
    // reaches.
    runs_before(SIZE_MAX);
    out << kTableEnd << " </section>\n";
  }
  if (!comparison.impact.empty()) {
    out << " <section>\n  <title>Trace impact</title>\n  <variablelist>\n";
    for (const TraceImpact& impact : comparison.impact) {
      out << "   <varlistentry><term>" << PartyMarkup(comparison, impact.new_item, impact.old_item, href);
      if (impact.new_item < 0) out << " (removed)";
      if (impact.old_item < 0) out << " (added)";
      out << "</term><listitem>";
      // Parties stays silent on empty lists, and a listitem without content would not be valid
      // DocBook.
      if (impact.names.empty() && impact.named_by.empty()) out << "<para>No trace links.</para>";
      Parties(comparison, "Traces to", impact.names, impact.names_left_out, href, out);
      Parties(comparison, "Traced from", impact.named_by, impact.named_by_left_out, href, out);
      out << "</listitem></varlistentry>\n";
    }
    out << "  </variablelist>\n </section>\n";
  }
  out << "</article>\n";
  return out.str();
}

}  // namespace rurirud
