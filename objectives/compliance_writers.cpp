/*
 * Turns a finished ComplianceReport into three texts: a CSV table, a DocBook article and a short
 * plain-text summary. The statuses and most counts arrive in the report; the code here looks up
 * the objectives' wording in the table through each entry's index, groups the carriers by role and
 * formats the result. The DocBook path appends to one string passed from writer to writer, so the
 * order of the calls is the order of the article and the tags one step opens must be closed by a
 * later one. Raw text is escaped once, on its way into the markup, while the CSV and the plain
 * summary take it unescaped. Links and coverage bars come from optional callbacks in the context,
 * and no state is kept between calls.
 */
#include "objectives/compliance_writers.h"

#include <iterator>
#include <utility>
#include <vector>

#include "base/markup.h"

namespace rurirud {

namespace {

// Quotes every field, needed or not, so commas and line breaks in a description stay inside one
// cell. An inner quote is doubled: a"b becomes "a""b", and an empty value becomes "".
std::string CsvField(const std::string& value) {
  std::string field = "\"";
  for (char c : value) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

// Commas are placed by position, not by content, so an empty field still holds its column. The row
// ends in CR LF, the line end RFC 4180 gives for CSV.
std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += CsvField(fields[i]);
  }
  return row + "\r\n";
}

// The separator depends on the text gathered so far, not on the position: with ", " the parts {"",
// "a"} give "a", while {"a", "", "b"} give "a, , b". An empty list gives an empty string, which
// callers turn into "-" where a cell must show something.
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// Escapes the characters XML gives a meaning to; other bytes outside
// printable ASCII would need an encoding the table does not promise, so
// they become "?".
std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    // Asked first, because the markup characters are printable and would otherwise pass unchanged
    // through the last branch. Run the function once on raw text: a second pass would escape the
    // ampersands of the references the first one wrote.
    if (const char* reference = MarkupReference(c))
      out += reference;
    else if (b < 32 || b > 126)
      out += b == '\n' || b == '\t' ? ' ' : '?';
    else
      out += c;
  }
  return out;
}

// Any letter other than 'I' and 'Y' reads as not required, which covers the '-' of an objective
// that does not apply at the level.
std::string ApplicabilityText(char applicability) {
  if (applicability == 'I') return "Y, with independence";
  if (applicability == 'Y') return "Y";
  return "not required";
}

// Only a count of exactly 1 takes the singular, so zero gives "0 objectives apply". Callers pass
// noun and verb together so that both agree with the number.
std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "3 met, 1 results with trace gaps, ...": the applicable objectives per evidence status, strongest first.
std::string EvidenceCounts(const ComplianceReport& report) {
  std::string text;
  // Walks from kMet (7) down to kMissing (1) and leaves out kNotApplicable (0). This relies on the
  // enumerators running from 0 without gaps and on kEvidenceStatusCount matching them, so a new
  // status needs the constant and the array in the report to grow with it. Statuses with a count
  // of zero are listed too.
  for (int status = kEvidenceStatusCount - 1; status > static_cast<int>(EvidenceStatus::kNotApplicable); --status) {
    if (!text.empty()) text += ", ";
    const int count = report.evidence[static_cast<size_t>(status)];
    // The one status named after a thing, so the count reads as that thing's plural.
    text += static_cast<EvidenceStatus>(status) == EvidenceStatus::kOpenProblemReport
                ? std::to_string(count) + " held by open problem reports"
                : std::to_string(count) + " " + EvidenceName(static_cast<EvidenceStatus>(status));
  }
  return text;
}

// "14 required, 8 of them shown by records, 6 not shown; shown beyond what is required for 24 more":
// records may show independence where the level does not ask for it, which is no answer to the required ones.
std::string IndependenceCounts(const ComplianceReport& report) {
  // Found by subtraction, because independence_shown also counts objectives that do not require
  // independence: 14 required with 6 not shown leaves 8.
  const int required_shown = report.with_independence - report.independence_not_shown;
  std::string text = std::to_string(report.with_independence) + " required, " + std::to_string(required_shown) +
                     " of them shown by records, " + std::to_string(report.independence_not_shown) + " not shown";
  // What remains of the shown ones after the required ones are taken out: 32 shown in all, less
  // the 8 required, gives 24 more. With nothing beyond the required ones the clause is dropped.
  const int beyond = report.independence_shown - required_shown;
  if (beyond > 0) text += "; shown beyond what is required for " + std::to_string(beyond) + " more";
  return text;
}

}  // namespace

// The role attribute OpenGroupTable puts on the objective tables. It sets them apart from the
// identification table, which has the role "matrix-header", and from the sections-per-document
// table, which has none.
const char kComplianceTableRole[] = "compliance-matrix";

// Lists each output with its control category at the level, parted by "; ". The result is empty
// when the objective does not apply, the level has no index or the objective has no controls; the
// CSV keeps that as an empty cell and the matrix shows "-".
std::string ControlsAtLevel(const Objective& objective, const ObjectiveCompliance& entry, char level) {
  const int index = LevelIndex(level);
  // The index has to be tested before it is cast to size_t below, where a negative value would
  // become a huge subscript.
  if (entry.applicability == '-' || index < 0) return "";
  std::vector<std::string> parts;
  for (const DataItemControl& control : objective.controls) {
    parts.push_back(control.data_item + " " + control.category[static_cast<size_t>(index)]);
  }
  return Joined(parts, "; ");
}

// Gives the labels of the carriers with one role, in carrier order and then document order. An
// item numbered in two documents yields two labels.
std::vector<std::string> SectionsWithRole(const ObjectiveCompliance& entry, CarrierRole role, bool do254_mode) {
  std::vector<std::string> sections;
  for (size_t i = 0; i < entry.carriers.size(); ++i) {
    // roles runs parallel to carriers. A carrier beyond the end of roles is taken as a result
    // carrier, and SectionLinks has the same fallback; keep the two alike, or the CSV and the
    // matrix would sort such a carrier differently.
    if ((i < entry.roles.size() ? entry.roles[i] : CarrierRole::kResult) != role) continue;
    const size_t before = sections.size();
    for (int d = 0; d < kDocumentCount; ++d) {
      const std::string& number = entry.carriers[i]->section_numbers[static_cast<size_t>(d)];
      if (!number.empty()) sections.push_back(std::string(DocumentCode(d, do254_mode)) + " " + number);
    }
    // The size noted before the loop tells whether this carrier added a label. Its record name
    // stands in only when it added none and belongs to no document; an item that is in a document
    // but has no number there adds nothing.
    if (sections.size() == before && InNoDocument(*entry.carriers[i]))
      sections.push_back(RecordName(*entry.carriers[i]));
  }
  return sections;
}

namespace {

// Whether records show the objective's independence: "yes", "no", or "-" where it does not apply.
std::string IndependenceShown(const ObjectiveCompliance& entry) {
  if (entry.applicability == '-') return "-";
  return entry.independence_shown ? "yes" : "no";
}

// The identifiers of the open problem reports that name the objective or a carrier's label, or "-".
std::string OpenProblemReports(const ObjectiveCompliance& entry) {
  return entry.open_problem_reports.empty() ? "-" : Joined(entry.open_problem_reports, " ");
}

}  // namespace

// Writes a heading row and then one row per entry, including objectives that do not apply at the
// level. Cells are matched to headings by position alone, so a new column must go at the same
// place in both lists of sixteen.
std::string ComplianceCsv(const ComplianceReport& report, const ObjectiveTable& table) {
  std::string csv = CsvRow({"Objective", "Description", "Applicability", "Output", "Sections", "Status", "Evidence",
                            "Table", "Paragraph", "Control Categories", "Plan Sections", "Procedure Sections",
                            "Result Sections", "To Confirm", "Independence Shown", "Open Problem Reports"});
  for (const ObjectiveCompliance& entry : report.objectives) {
    // The entry holds only an index, so `table` must be the one the report was computed from; with
    // another table the statuses would stand beside the wrong objectives.
    const Objective& objective = table.objectives[static_cast<size_t>(entry.objective)];
    const bool mode = report.do254_mode;
    // Applicability goes out as its raw letter ('I', 'Y' or '-') here, while the matrix spells it
    // out through ApplicabilityText.
    csv += CsvRow({objective.id, objective.description, std::string(1, entry.applicability), objective.output,
                   Joined(CarryingSections(entry, mode), "; "), StatusName(entry.status), EvidenceName(entry.evidence),
                   objective.table, objective.paragraph, ControlsAtLevel(objective, entry, report.level),
                   Joined(SectionsWithRole(entry, CarrierRole::kPlan, mode), "; "),
                   Joined(SectionsWithRole(entry, CarrierRole::kProcedure, mode), "; "),
                   Joined(SectionsWithRole(entry, CarrierRole::kResult, mode), "; "),
                   objective.ToConfirm() ? "yes" : "no", IndependenceShown(entry), OpenProblemReports(entry)});
  }
  return csv;
}

namespace {

// The carriers of `role` as links to their sections where the context can link them.
std::string SectionLinks(const ObjectiveCompliance& entry, CarrierRole role, bool do254_mode,
                         const ComplianceContext& context) {
  // Collects finished markup, not plain text: labels and addresses are escaped here, so MatrixRow
  // must put the result in its cell without another pass through Xml.
  std::string sections;
  for (size_t i = 0; i < entry.carriers.size(); ++i) {
    if ((i < entry.roles.size() ? entry.roles[i] : CarrierRole::kResult) != role) continue;
    const DataItem& carrier = *entry.carriers[i];
    for (int d = 0; d < kDocumentCount; ++d) {
      const std::string& number = carrier.section_numbers[static_cast<size_t>(d)];
      if (number.empty()) continue;
      const std::string label = Xml(std::string(DocumentCode(d, do254_mode)) + " " + number);
      // The callback is optional and may also return an empty address for a section. Either way
      // the label is written as plain text, not as a link.
      const std::string url = context.section_url ? context.section_url(carrier, d) : std::string();
      sections += (sections.empty() ? "" : "; ") +
                  (url.empty() ? label : "<ulink url=\"" + Xml(url) + "\">" + label + "</ulink>");
    }
    // A record is in no document: the matrix names it by its identifier.
    if (InNoDocument(carrier)) {
      const std::string label = Xml(RecordName(carrier));
      const std::string url = context.record_url ? context.record_url(carrier) : std::string();
      sections += (sections.empty() ? "" : "; ") +
                  (url.empty() ? label : "<ulink url=\"" + Xml(url) + "\">" + label + "</ulink>");
    }
  }
  // A role without a label shows "-", so an empty result can be told from a cell that was not
  // filled.
  return sections.empty() ? "-" : sections;
}

// "A-3: Verification of ..." (numbered as a table by the stylesheets); DO-254 "Section 5.1: ...", "Appendix B: ...".
std::string GroupTitle(const Objective& objective, bool do254_mode) {
  // "B" is read as an appendix only in DO-254 mode, where other names get "Section " in front.
  // Outside that mode the table's name is used unchanged.
  std::string title = !do254_mode              ? objective.table
                      : objective.table == "B" ? std::string("Appendix B")
                                               : "Section " + objective.table;
  return objective.table_title.empty() ? title : title + ": " + objective.table_title;
}

// Each pair is the column's DocBook name and its heading. The order is the order in which
// MatrixRow writes its cells, so adding or moving a column means changing this list,
// kMatrixColumnWidths and MatrixRow together.
constexpr const char* kMatrixColumns[][2] = {
    {"objective", "Objective"},
    {"description", "Description"},
    {"paragraph", "Paragraph"},
    {"required", "Required at the level"},
    {"controls", "Control category of each output"},
    {"plan", "Plan sections"},
    {"procedure", "Procedure sections"},
    {"result", "Result sections"},
    {"status", "Status"},
    {"independence", "Independence shown"},
    {"problems", "Open problem reports"},
    {"confirm", "To confirm"},
};
// Relative widths, one per entry of kMatrixColumns, written with "*" so that they share the page
// in proportion. They add up to 42, which gives the description 6/42, a seventh of the width.
constexpr int kMatrixColumnWidths[] = {3, 6, 3, 3, 4, 3, 3, 4, 3, 4, 3, 3};

// Leaves the table, tgroup and tbody elements open for the rows that follow; WriteObjectiveGroups
// writes the matching end tags.
void OpenGroupTable(std::string& out, const std::string& title) {
  out += "  <table frame=\"all\" role=\"" + std::string(kComplianceTableRole) + "\">\n   <title>" + Xml(title) +
         "</title>\n   <tgroup cols=\"" + std::to_string(std::size(kMatrixColumns)) + "\">\n";
  // The headings are gathered in the same loop as the column specifications but written after it,
  // because DocBook wants every colspec of a tgroup before its thead.
  std::string head;
  for (size_t c = 0; c < std::size(kMatrixColumns); ++c) {
    out += "    <colspec colname=\"" + std::string(kMatrixColumns[c][0]) + "\" colwidth=\"" +
           std::to_string(kMatrixColumnWidths[c]) + "*\"/>\n";
    head += std::string("<entry>") + kMatrixColumns[c][1] + "</entry>";
  }
  out += "    <thead><row>" + head + "</row></thead>\n    <tbody>\n";
}

std::string MatrixRow(const ComplianceReport& report, const Objective& objective, const ObjectiveCompliance& entry,
                      const ComplianceContext& context) {
  // Wraps its argument as it stands, so whatever is passed must already be valid markup. Texts
  // from the table and the report go through Xml first, while the section links are markup
  // already.
  auto cell = [](const std::string& docbook) { return "<entry>" + docbook + "</entry>"; };
  const bool mode = report.do254_mode;
  std::string row = "     <row>" + cell(Xml(objective.id)) + cell(Xml(objective.description)) +
                    cell(Xml(objective.paragraph)) + cell(Xml(ApplicabilityText(entry.applicability)));
  std::string controls = ControlsAtLevel(objective, entry, report.level);
  row += cell(controls.empty() ? "-" : Xml(controls));
  // The roles must come in the order of the plan, procedure and result columns, since a cell's
  // position is all that ties it to its heading.
  for (CarrierRole role : {CarrierRole::kPlan, CarrierRole::kProcedure, CarrierRole::kResult}) {
    row += cell(SectionLinks(entry, role, mode, context));
  }
  row += cell(EvidenceName(entry.evidence)) + cell(Xml(IndependenceShown(entry))) +
         cell(Xml(OpenProblemReports(entry))) + cell(objective.ToConfirm() ? kToConfirmMark : "-");
  return row + "</row>\n";
}

// One table per table of the standard, its objectives in table order.
void WriteObjectiveGroups(std::string& out, const ComplianceReport& report, const ObjectiveTable& table,
                          const ComplianceContext& context) {
  const std::string close = "    </tbody>\n   </tgroup>\n  </table>\n";
  // Points at the table name of the group now open and is null until the first row. The name lives
  // in `table`, which outlasts this loop.
  const std::string* open_group = nullptr;
  for (const ObjectiveCompliance& entry : report.objectives) {
    const Objective& objective = table.objectives[static_cast<size_t>(entry.objective)];
    // A group is a run of neighbouring entries with the same table name: A-1, A-1, A-2 gives two
    // tables, the first closed when A-2 arrives. The grouping therefore needs the entries in table
    // order; a name that came back later would open a second table with the same title.
    if (open_group == nullptr || *open_group != objective.table) {
      if (open_group != nullptr) out += close;
      open_group = &objective.table;
      OpenGroupTable(out, GroupTitle(objective, report.do254_mode));
    }
    out += MatrixRow(report, objective, entry, context);
  }
  // The loop closes a table only when another one follows, so the last is closed here. Without
  // entries nothing was opened and nothing is written.
  if (open_group != nullptr) out += close;
}

// The matrix identifier decides whether the block appears at all: without it the whole section is
// left out, even if other header fields are filled.
void WriteHeaderBlock(std::string& out, const ComplianceContext& context) {
  const MatrixHeader& header = context.header;
  if (header.identifier.empty()) return;
  // The order here is the order of the rows. An empty baseline, preparer or approver gets a
  // substitute text, while the other fields are shown as given, even when empty. The values stay
  // raw at this point and are escaped when the row is written.
  const std::pair<const char*, std::string> fields[] = {
      {"Matrix identifier", header.identifier},
      {"Dataset", header.dataset},
      {"Baseline", header.baseline.empty() ? "unknown: the file could not be read" : header.baseline},
      {"Standard", context.standard},
      {"Level", header.level},
      {"Date", header.date},
      {"Prepared by", header.prepared_by.empty() ? "-" : header.prepared_by},
      {"Approved by", header.approved_by.empty() ? "-" : header.approved_by},
  };
  out += " <section id=\"matrix-identification\">\n  <title>Matrix Identification</title>\n";
  out += "  <informaltable frame=\"all\" role=\"matrix-header\">\n   <tgroup cols=\"2\">\n";
  out += "    <colspec colname=\"field\" colwidth=\"1*\"/>\n    <colspec colname=\"value\" colwidth=\"3*\"/>\n";
  out += "    <tbody>\n";
  for (const auto& field : fields) {
    out += "     <row><entry>" + std::string(field.first) + "</entry><entry>" + Xml(field.second) + "</entry></row>\n";
  }
  out += "    </tbody>\n   </tgroup>\n  </informaltable>\n </section>\n";
}

// Writes a paragraph per measured coverage with its figures and the objectives it measures.
// Coverage the level does not ask for is still listed, with a note saying so. Without any coverage
// the section is left out, heading included.
void WriteCoverage(std::string& out, const ComplianceContext& context) {
  if (context.coverage.empty()) return;
  out += " <section id=\"compliance-coverage\">\n  <title>Trace and Test Coverage</title>\n";
  out +=
      "  <para>The objectives that the trace measures are met only when these coverages, where the level "
      "asks for them, are complete.</para>\n";
  for (const MeasuredCoverage& measured : context.coverage) {
    const TraceCoverage& coverage = measured.coverage;
    std::string what = coverage.what;
    // The text opens a sentence, so its first letter is raised. The range test limits this to a to
    // z and leaves a digit, a capital or any other byte unchanged.
    if (!what.empty() && what[0] >= 'a' && what[0] <= 'z') what[0] = static_cast<char>(what[0] - 'a' + 'A');
    out += "  <para>" + Xml(what) + ": " + Xml(CoverageFigures(coverage)) +
           (coverage.required ? "" : " (not asked for at this level)") + "; measures " +
           Xml(Joined(measured.objectives, ", ")) + ".</para>\n";
    // The bar is appended without escaping, so the callback must return markup that may stand
    // between paragraphs of a section. It is told whether the coverage is required as well as the
    // percentage.
    if (context.coverage_bar) out += context.coverage_bar(CoveragePercent(coverage), coverage.required);
  }
  out += " </section>\n";
}

}  // namespace

namespace {

// The counts a reviewer reads first, kept short so that the matrix itself starts on the first page.
void WriteSummary(std::string& out, const ComplianceReport& report) {
  const std::string level(1, report.level);
  out += " <section id=\"compliance-summary\">\n  <title>Summary</title>\n";
  out += "  <para>" + Plural(report.applicable, "objective applies", "objectives apply") + " at level " + level + ", " +
         std::to_string(report.with_independence) + " of them with independence: " + std::to_string(report.addressed) +
         " addressed, " + std::to_string(report.placeholder) + " placeholder, " + std::to_string(report.missing) +
         " missing. " + Plural(report.not_applicable, "objective does", "objectives do") +
         " not apply at this level. Status of the applicable objectives: " + EvidenceCounts(report) +
         ". Independence: " + IndependenceCounts(report) + ". " +
         Plural(report.with_open_reports, "applicable objective is", "applicable objectives are") +
         " named by open problem reports.</para>\n";
  // ContradictedClaim returns a bare clause, so the opening word and the full stop are added here.
  // It carries a section number from the dataset and is therefore escaped like other text.
  if (report.ClaimContradicted()) out += "  <para>Warning: " + Xml(ContradictedClaim(report)) + ".</para>\n";
  out += " </section>\n";
}

// How the statuses are decided and how far each document is written: after the matrix, for the reader who asks.
void WriteReadingNotes(std::string& out, const ComplianceReport& report) {
  out += " <section id=\"compliance-notes\">\n  <title>Reading the Matrix</title>\n";
  // This prose restates for readers the rules behind ObjectiveStatus and EvidenceStatus. No code
  // ties the two together, so a change to how a status is decided has to be repeated here by hand.
  out +=
      "  <para>An objective is addressed when an item that carries it has text of its own, a placeholder "
      "when every such item still says TBD, and missing when no item at this level carries it. Its status "
      "is planned when only the plans that carry it say something, procedures written when its procedures do "
      "and no result or record does, and met when a result or record does, no open problem report names it "
      "or a label of an item that carries it and, for the objectives the trace measures, the trace matrices "
      "show no gap (for the testing objectives: every requirement has a test case with a passing test result).";
  // The mark is explained only when an applicable objective carries it; the paragraph is closed
  // after this test so that the sentence can still join it.
  if (report.to_confirm > 0) {
    out += " " + Plural(report.to_confirm, "applicable objective is", "applicable objectives are") + " marked \"" +
           std::string(kToConfirmMark) + "\": the reading of their cells is uncertain.";
  }
  out += "</para>\n";
  out += "  <table frame=\"all\">\n   <title>Sections per document</title>\n   <tgroup cols=\"4\">\n";
  out +=
      "    <thead><row><entry>Document</entry><entry>Sections</entry><entry>Written</entry>"
      "<entry>Still TBD</entry></row></thead>\n    <tbody>\n";
  // Each document of the set gets a row, even with zero sections, so a document not yet begun
  // stays visible.
  for (int d = 0; d < kDocumentCount; ++d) {
    const DocumentProgress& progress = report.documents[static_cast<size_t>(d)];
    out += "     <row><entry>" + std::string(DocumentCode(d, report.do254_mode)) + "</entry><entry>" +
           std::to_string(progress.sections) + "</entry><entry>" + std::to_string(progress.written) +
           "</entry><entry>" + std::to_string(progress.tbd) + "</entry></row>\n";
  }
  out += "    </tbody>\n   </tgroup>\n  </table>\n </section>\n";
}

}  // namespace

// Builds the whole article in one string. The header block and the coverage section may drop out,
// while the summary, the objectives and the notes are always written.
std::string ComplianceDocbook(const ComplianceReport& report, const ObjectiveTable& table,
                              const ComplianceContext& context) {
  const std::string level(1, report.level);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
      "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
      "<article>\n <articleinfo>\n  <title>Objective Compliance Matrix, Level " +
      level + "</title>\n";
  // The comma appears only when project and standard are both given; with one of them the subtitle
  // is that one alone, and with neither it is omitted.
  if (!context.project.empty() || !context.standard.empty()) {
    out += "  <subtitle>" + Xml(context.project) + (context.project.empty() || context.standard.empty() ? "" : ", ") +
           Xml(context.standard) + "</subtitle>\n";
  }
  out += " </articleinfo>\n";
  // The identification and the counts, then the matrix; coverage and notes follow it.
  WriteHeaderBlock(out, context);
  WriteSummary(out, report);
  out += " <section id=\"compliance-objectives\">\n  <title>Objectives at Level " + level + "</title>\n";
  // A DocBook section needs content after its title, so an empty report gets a sentence in place
  // of the tables.
  if (report.objectives.empty()) {
    out += "  <para>The framework has no objective.</para>\n";
  } else {
    WriteObjectiveGroups(out, report, table, context);
  }
  out += " </section>\n";
  WriteCoverage(out, context);
  WriteReadingNotes(out, report);
  out += "</article>\n";
  return out;
}

// Gives the warning shared by the article and the plain summary, or an empty string when there is
// no contradiction. With 60 applicable objectives and 57 met, it ends "while 3 applicable
// objectives are not met at level B". It is plain text without a full stop, so each caller can fit
// it into its own sentence.
std::string ContradictedClaim(const ComplianceReport& report) {
  if (!report.ClaimContradicted()) return "";
  std::string where;
  // Read only after the test above: a contradicted claim implies claims_compliance, and a report
  // that sets this must also point to the statement. Index 13 is the accomplishment summary, and a
  // statement without a number there is mentioned without a place.
  const std::string& number = report.compliance_statement->section_numbers[13];
  if (!number.empty()) where = std::string(" (") + DocumentCode(13, report.do254_mode) + " " + number + ")";
  return std::string("the accomplishment summary claims compliance") + where + " while " +
         Plural(report.NotMet(), "applicable objective is", "applicable objectives are") + " not met at level " +
         std::string(1, report.level);
}

// Gives the same counts as the article's summary section, but as indented lines of plain text, so
// nothing here passes through Xml. The shared count helpers keep the wording of both outputs in
// step.
std::string ComplianceSummary(const ComplianceReport& report, const ComplianceContext& context) {
  const std::string level(1, report.level);
  std::string out = "Objectives of " + context.project + " (" + context.standard + ") at level " + level + ":\n";
  out += "  " + Plural(report.applicable, "objective applies", "objectives apply") + ", " +
         std::to_string(report.with_independence) + " with independence\n";
  out += "  " + std::to_string(report.addressed) + " addressed, " + std::to_string(report.placeholder) +
         " placeholder, " + std::to_string(report.missing) + " missing\n";
  out += "  " + Plural(report.not_applicable, "objective does", "objectives do") + " not apply at this level\n";
  out += "  evidence: " + EvidenceCounts(report) + "\n";
  out += "  independence: " + IndependenceCounts(report) + "\n";
  out += "  " + Plural(report.with_open_reports, "applicable objective is", "applicable objectives are") +
         " named by open problem reports\n";
  if (report.ClaimContradicted()) out += "  warning: " + ContradictedClaim(report) + "\n";
  if (report.to_confirm > 0) {
    out += "  " + Plural(report.to_confirm, "applicable objective is", "applicable objectives are") + " " +
           kToConfirmMark + "\n";
  }
  out += "Sections per document:\n";
  for (int d = 0; d < kDocumentCount; ++d) {
    const DocumentProgress& progress = report.documents[static_cast<size_t>(d)];
    std::string code = DocumentCode(d, report.do254_mode);
    // Brings each code to six characters so that the counts line up: a three-letter code gets
    // three spaces. A longer code would be cut to six.
    code.resize(6, ' ');
    out += "  " + code + Plural(progress.sections, "section", "sections") + ": " + std::to_string(progress.written) +
           " written, " + std::to_string(progress.tbd) + " still TBD\n";
  }
  return out;
}

}  // namespace rurirud
