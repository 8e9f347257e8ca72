// The report as a page: a table of documents, each document's changes with
// the changed words marked, and the trace impact.
#include <cstdint>

#include "baseline/report_parts.h"
#include "baseline/reports.h"

namespace rurirud {

namespace {

// Length of the UTF-8 sequence that starts at `s[i]`, 0 when it is not one.
size_t Utf8Length(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  }
  return length;
}

// Texts are bytes: UTF-8 where the editor wrote them, single bytes from
// 160 to 255 where the file had character references; both reach the page
// as the characters they stand for.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      case '"': out += "&quot;"; ++i; continue;
      default: break;
    }
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\n' && c != '\t') {
      out += ' ';
      ++i;
      continue;
    }
    const size_t length = Utf8Length(text, i);
    if (length == 0) {
      out += "&#" + std::to_string(byte) + ";";
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

constexpr const char kPageStyle[] = R"(body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;color:#222;line-height:1.4}
h1{font-size:1.5em}h2{font-size:1.25em;border-bottom:1px solid #ccc;margin-top:2em}
table{border-collapse:collapse;margin:.5em 0}th,td{border:1px solid #ccc;padding:.2em .5em;text-align:left;vertical-align:top}
th{background:#f2f2f2}td.number{white-space:nowrap;font-variant-numeric:tabular-nums}
.notes{color:#555}.kind{white-space:nowrap}
pre.diff{margin:.3em 0;padding:.3em .5em;background:#fafafa;border-left:3px solid #ccc;white-space:pre-wrap}
del{background:#fdd;text-decoration:line-through}ins{background:#dfd;text-decoration:none}
.removed{background:#fee}.added{background:#efe}.gap{color:#888}
@media print{body{max-width:none}pre.diff{border-left-color:#888}}
)";

void WriteDiff(const std::vector<DiffLine>& lines, std::ostream& out) {
  out << "<pre class=\"diff\">";
  for (const DiffLine* line : ShownDiffLines(lines)) {
    if (line == nullptr) {
      out << "<span class=\"gap\">\xE2\x80\xA6</span>\n";
      continue;
    }
    switch (line->kind) {
      case DiffLine::Same: out << "  " << Escaped(line->new_text); break;
      case DiffLine::Removed: out << "<span class=\"removed\">- <del>" << Escaped(line->old_text) << "</del></span>"; break;
      case DiffLine::Added: out << "<span class=\"added\">+ <ins>" << Escaped(line->new_text) << "</ins></span>"; break;
      case DiffLine::Changed:
        out << "~ ";
        for (const WordPiece& piece : line->words) {
          if (piece.kind == WordPiece::Same) out << Escaped(piece.text);
          if (piece.kind == WordPiece::Removed) out << "<del>" << Escaped(piece.text) << "</del>";
          if (piece.kind == WordPiece::Added) out << "<ins>" << Escaped(piece.text) << "</ins>";
        }
        break;
    }
    out << '\n';
  }
  out << "</pre>";
}

void WriteParties(const Comparison& comparison, const std::vector<TraceParty>& parties, std::ostream& out) {
  if (parties.empty()) {
    out << "\xE2\x80\x94";
    return;
  }
  out << "<ul>";
  for (const TraceParty& party : parties) {
    out << "<li>";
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
  out << "</ul>";
}

}  // namespace

void WriteHtmlReport(const Comparison& comparison, std::ostream& out, const std::string& stylesheet_href) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>Changes between baselines</title>\n";
  if (stylesheet_href.empty()) {
    out << "<style>\n" << kPageStyle << "</style>\n";
  } else {
    out << "<link rel=\"stylesheet\" href=\"" << Escaped(stylesheet_href) << "\">\n";
  }
  out << "</head>\n<body class=\"changes\">\n<h1>Changes between baselines</h1>\n";
  out << "<p>Old baseline: <code>" << Escaped(comparison.old_baseline->file) << "</code><br>New baseline: <code>"
      << Escaped(comparison.new_baseline->file) << "</code><br>Standard: " << StandardName(comparison.standard)
      << "</p>\n";
  if (comparison.documents.empty()) {
    out << "<p>No section changed.</p>\n</body>\n</html>\n";
    return;
  }
  out << "<table class=\"summary\">\n<tr><th>Document</th><th>Sections changed</th><th>Changes</th></tr>\n";
  for (const DocumentChanges& document : comparison.documents) {
    out << "<tr><td><a href=\"#doc-" << document.document << "\">" << Escaped(document.code) << "</a> "
        << Escaped(document.title) << "</td><td class=\"number\">" << document.changes.size() << "</td><td>"
        << Escaped(CountsText(document)) << "</td></tr>\n";
  }
  out << "</table>\n";
  for (const DocumentChanges& document : comparison.documents) {
    out << "<h2 id=\"doc-" << document.document << "\">" << Escaped(document.code) << " " << Escaped(document.title)
        << "</h2>\n<table class=\"changes\">\n<tr><th>Section</th><th>Change</th><th>Title</th></tr>\n";
    size_t next_run = 0;
    auto runs_before = [&](size_t position) {
      for (; next_run < document.renumbered.size() && document.renumbered[next_run].before <= position; ++next_run) {
        const RenumberedRun& run = document.renumbered[next_run];
        out << "<tr class=\"renumbered\"><td class=\"number\">" << Escaped(std::string(run.first))
            << "</td><td class=\"kind\">renumbered</td><td class=\"notes\">" << Escaped(RunText(comparison, run))
            << "</td></tr>\n";
      }
    };
    for (size_t i = 0; i < document.changes.size(); ++i) {
      runs_before(i);
      const SectionChange& change = document.changes[i];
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
      if (change.text_diff) WriteDiff(*change.text_diff, out);
      out << "</td></tr>\n";
    }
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
      WriteParties(comparison, impact.names, out);
      out << "</td><td>";
      WriteParties(comparison, impact.named_by, out);
      out << "</td></tr>\n";
    }
    out << "</table>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace rurirud
