#include "objectives/compliance_writers.h"

#include <vector>

#include "base/markup.h"

namespace rurirud {

namespace {

std::string CsvField(const std::string& value) {
  std::string field = "\"";
  for (char c : value) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += CsvField(fields[i]);
  }
  return row + "\r\n";
}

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
    if (const char* reference = MarkupReference(c))
      out += reference;
    else if (b < 32 || b > 126)
      out += b == '\n' || b == '\t' ? ' ' : '?';
    else
      out += c;
  }
  return out;
}

std::string ApplicabilityText(char applicability) {
  if (applicability == 'I') return "Y, with independence";
  if (applicability == 'Y') return "Y";
  return "not required";
}

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "3 met, 1 results with trace gaps, ...": the applicable objectives per evidence status, strongest first.
std::string EvidenceCounts(const ComplianceReport& report) {
  std::string text;
  for (int status = kEvidenceStatusCount - 1; status > static_cast<int>(EvidenceStatus::kNotApplicable); --status) {
    if (!text.empty()) text += ", ";
    text += std::to_string(report.evidence[static_cast<size_t>(status)]) + " " +
            EvidenceName(static_cast<EvidenceStatus>(status));
  }
  return text;
}

}  // namespace

std::string MatrixDescription(const Objective& objective) {
  if (!objective.ToConfirm()) return objective.description;
  return objective.description + " (" + kToConfirmMark + ")";
}

std::string ComplianceCsv(const ComplianceReport& report, const ObjectiveTable& table) {
  std::string csv = CsvRow({"Objective", "Description", "Applicability", "Output", "Sections", "Status", "Evidence"});
  for (bool applicable : {true, false}) {
    for (const ObjectiveCompliance& entry : report.objectives) {
      if ((entry.status != ObjectiveStatus::kNotApplicable) != applicable) continue;
      const Objective& objective = table.objectives[static_cast<size_t>(entry.objective)];
      csv += CsvRow({objective.id, MatrixDescription(objective), std::string(1, entry.applicability), objective.output,
                     Joined(CarryingSections(entry, report.do254_mode), "; "), StatusName(entry.status),
                     EvidenceName(entry.evidence)});
    }
  }
  return csv;
}

namespace {

void WriteObjectiveTable(std::string& out, const ComplianceReport& report, const ObjectiveTable& table,
                         const ComplianceContext& context, bool applicable, const std::string& title) {
  out += "  <table frame=\"all\">\n   <title>" + Xml(title) + "</title>\n";
  out += "   <tgroup cols=\"7\">\n";
  out += "    <colspec colname=\"objective\" colwidth=\"2*\"/>\n";
  out += "    <colspec colname=\"description\" colwidth=\"6*\"/>\n";
  out += "    <colspec colname=\"applicability\" colwidth=\"3*\"/>\n";
  out += "    <colspec colname=\"output\" colwidth=\"3*\"/>\n";
  out += "    <colspec colname=\"sections\" colwidth=\"4*\"/>\n";
  out += "    <colspec colname=\"status\" colwidth=\"3*\"/>\n";
  out += "    <colspec colname=\"evidence\" colwidth=\"3*\"/>\n";
  out +=
      "    <thead><row><entry>Objective</entry><entry>Description</entry><entry>Applicability</entry>"
      "<entry>Output</entry><entry>Sections</entry><entry>Status</entry><entry>Evidence</entry></row></thead>\n";
  out += "    <tbody>\n";
  for (const ObjectiveCompliance& entry : report.objectives) {
    if ((entry.status != ObjectiveStatus::kNotApplicable) != applicable) continue;
    const Objective& objective = table.objectives[static_cast<size_t>(entry.objective)];
    std::string sections;
    for (const DataItem* carrier : entry.carriers) {
      for (int d = 0; d < kDocumentCount; ++d) {
        const std::string& number = carrier->section_numbers[static_cast<size_t>(d)];
        if (number.empty()) continue;
        const std::string label = Xml(std::string(DocumentCode(d, report.do254_mode)) + " " + number);
        const std::string url = context.section_url ? context.section_url(*carrier, d) : std::string();
        if (!sections.empty()) sections += "; ";
        sections += url.empty() ? label : "<ulink url=\"" + Xml(url) + "\">" + label + "</ulink>";
      }
    }
    out += "     <row><entry>" + Xml(objective.id) + "</entry><entry>" + Xml(MatrixDescription(objective)) +
           "</entry><entry>" + Xml(ApplicabilityText(entry.applicability)) + "</entry><entry>" + Xml(objective.output) +
           "</entry><entry>" + sections + "</entry><entry>" + StatusName(entry.status) + "</entry><entry>" +
           EvidenceName(entry.evidence) + "</entry></row>\n";
  }
  out += "    </tbody>\n   </tgroup>\n  </table>\n";
}

}  // namespace

std::string ComplianceDocbook(const ComplianceReport& report, const ObjectiveTable& table,
                              const ComplianceContext& context) {
  const std::string level(1, report.level);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
      "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
      "<article>\n <articleinfo>\n  <title>Objective Compliance Matrix, Level " +
      level + "</title>\n";
  if (!context.project.empty() || !context.standard.empty()) {
    out += "  <subtitle>" + Xml(context.project) + (context.project.empty() || context.standard.empty() ? "" : ", ") +
           Xml(context.standard) + "</subtitle>\n";
  }
  out += " </articleinfo>\n <section>\n  <title>Summary</title>\n";
  out += "  <para>" + Plural(report.applicable, "objective applies", "objectives apply") + " at level " + level + ", " +
         std::to_string(report.with_independence) + " of them with independence: " + std::to_string(report.addressed) +
         " addressed, " + std::to_string(report.placeholder) + " placeholder, " + std::to_string(report.missing) +
         " missing. " + Plural(report.not_applicable, "objective does", "objectives do") +
         " not apply at this level.</para>\n";
  out +=
      "  <para>An objective is addressed when an item that carries it has text of its own, a placeholder "
      "when every such item still says TBD, and missing when no item at this level carries it. Its evidence "
      "is planned when only the plans that carry it say something, procedures written when its procedures do "
      "and no result or record does, and met when a result or record does and, for the objectives the trace "
      "measures, the trace matrices show no gap.";
  if (report.to_confirm > 0) {
    out += " " + Plural(report.to_confirm, "applicable objective is", "applicable objectives are") + " marked \"" +
           std::string(kToConfirmMark) + "\": the reading of their cells is uncertain.";
  }
  out += "</para>\n";
  out += "  <para>Evidence of the applicable objectives: " + EvidenceCounts(report) + ".</para>\n";
  out += "  <table frame=\"all\">\n   <title>Sections per document</title>\n   <tgroup cols=\"4\">\n";
  out +=
      "    <thead><row><entry>Document</entry><entry>Sections</entry><entry>Written</entry>"
      "<entry>Still TBD</entry></row></thead>\n    <tbody>\n";
  for (int d = 0; d < kDocumentCount; ++d) {
    const DocumentProgress& progress = report.documents[static_cast<size_t>(d)];
    out += "     <row><entry>" + std::string(DocumentCode(d, report.do254_mode)) + "</entry><entry>" +
           std::to_string(progress.sections) + "</entry><entry>" + std::to_string(progress.written) +
           "</entry><entry>" + std::to_string(progress.tbd) + "</entry></row>\n";
  }
  out += "    </tbody>\n   </tgroup>\n  </table>\n </section>\n";
  out += " <section>\n  <title>Objectives Applicable at Level " + level + "</title>\n";
  if (report.applicable > 0) {
    WriteObjectiveTable(out, report, table, context, true, "Objectives applicable at level " + level);
  } else {
    out += "  <para>No objective applies at this level.</para>\n";
  }
  out += " </section>\n <section>\n  <title>Objectives Not Applicable at Level " + level + "</title>\n";
  if (report.not_applicable > 0) {
    WriteObjectiveTable(out, report, table, context, false, "Objectives not applicable at level " + level);
  } else {
    out += "  <para>Every objective applies at this level.</para>\n";
  }
  out += " </section>\n</article>\n";
  return out;
}

std::string ComplianceSummary(const ComplianceReport& report, const ComplianceContext& context) {
  const std::string level(1, report.level);
  std::string out = "Objectives of " + context.project + " (" + context.standard + ") at level " + level + ":\n";
  out += "  " + Plural(report.applicable, "objective applies", "objectives apply") + ", " +
         std::to_string(report.with_independence) + " with independence\n";
  out += "  " + std::to_string(report.addressed) + " addressed, " + std::to_string(report.placeholder) +
         " placeholder, " + std::to_string(report.missing) + " missing\n";
  out += "  " + Plural(report.not_applicable, "objective does", "objectives do") + " not apply at this level\n";
  out += "  evidence: " + EvidenceCounts(report) + "\n";
  if (report.to_confirm > 0) {
    out += "  " + Plural(report.to_confirm, "applicable objective is", "applicable objectives are") + " " +
           kToConfirmMark + "\n";
  }
  out += "Sections per document:\n";
  for (int d = 0; d < kDocumentCount; ++d) {
    const DocumentProgress& progress = report.documents[static_cast<size_t>(d)];
    std::string code = DocumentCode(d, report.do254_mode);
    code.resize(6, ' ');
    out += "  " + code + Plural(progress.sections, "section", "sections") + ": " + std::to_string(progress.written) +
           " written, " + std::to_string(progress.tbd) + " still TBD\n";
  }
  return out;
}

}  // namespace rurirud
