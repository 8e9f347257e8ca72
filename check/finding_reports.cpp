// Writing findings for people (compiler lines), spreadsheets (CSV) and CI servers (JUnit XML).
#include "check/finding_reports.h"

#include <map>

#include "base/markup.h"
#include "base/utf8.h"

namespace rurirud {

namespace {

std::string Place(const Finding& finding) {
  std::string place;
  if (!finding.document.empty()) place = finding.document + " " + finding.section + " ";
  if (finding.item > 0) place += "\"" + finding.title + "\": ";
  return place;
}

std::string Line(const Finding& finding, const FindingPlaces& places) {
  return places.file + ":" + std::to_string(places.LineOf(finding.item)) + ": " + SeverityName(finding.rule->severity) +
         ": " + Place(finding) + finding.message + " [" + finding.rule->id + "]";
}

std::string CsvField(const std::string& text) {
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// Text for XML content and attributes: UTF-8 throughout (other bytes read
// as Latin-1, as item texts are), no control character XML forbids.
std::string XmlText(const std::string& text) {
  std::string clean = Latin1BytesToUtf8(text);
  for (char& c : clean) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n') c = '?';
  }
  std::string escaped;
  for (char c : clean) {
    const char* reference = MarkupReference(c);
    escaped += reference ? reference : std::string(1, c);
  }
  return escaped;
}

std::string Plural(long count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

long FindingPlaces::LineOf(int item) const {
  return item >= 0 && static_cast<size_t>(item) < lines.size() ? lines[static_cast<size_t>(item)] : 0;
}

long ErrorCount(const std::vector<Finding>& findings) {
  long errors = 0;
  for (const Finding& finding : findings) errors += finding.rule->severity == Severity::kError ? 1 : 0;
  return errors;
}

std::string FindingsText(const std::vector<Finding>& findings, const FindingPlaces& places) {
  std::string out;
  for (const Finding& finding : findings) out += Line(finding, places) + "\n";
  const long errors = ErrorCount(findings);
  out += places.file + ": " + Plural(errors, "error") + ", " +
         Plural(static_cast<long>(findings.size()) - errors, "warning") + "\n";
  return out;
}

std::string FindingsCsv(const std::vector<Finding>& findings, const FindingPlaces& places) {
  std::string out;
  auto row = [&out](const std::vector<std::string>& fields) {
    for (size_t k = 0; k < fields.size(); ++k) out += (k ? "," : "") + CsvField(fields[k]);
    out += "\n";
  };
  row({"file", "line", "severity", "rule", "document", "section", "title", "label", "message"});
  for (const Finding& finding : findings) {
    row({places.file, std::to_string(places.LineOf(finding.item)), SeverityName(finding.rule->severity),
         finding.rule->id, finding.document, finding.section, finding.title, finding.label, finding.message});
  }
  return out;
}

std::string FindingsJunit(const std::vector<Finding>& findings, const FindingPlaces& places,
                          const CheckOptions& options) {
  std::map<const CheckRule*, std::vector<const Finding*>> by_rule;
  for (const Finding& finding : findings) by_rule[finding.rule].push_back(&finding);
  long failed = 0;
  long skipped = 0;
  std::string cases;
  for (const CheckRule& rule : CheckRules()) {
    const std::vector<const Finding*>& found = by_rule[&rule];
    cases += "  <testcase classname=\"Rurirud-project check\" name=\"" + std::string(rule.id) + "\">\n";
    std::string lines;
    for (const Finding* finding : found) lines += Line(*finding, places) + "\n";
    if (options.disabled.count(rule.id) != 0) {
      cases += "   <skipped message=\"disabled\"/>\n";
      ++skipped;
    } else if (!found.empty() && rule.severity == Severity::kError) {
      cases += "   <failure type=\"error\" message=\"" + XmlText(rule.summary) + ": " +
               Plural(static_cast<long>(found.size()), "finding") + "\">" + XmlText(lines) + "</failure>\n";
      ++failed;
    } else if (!found.empty()) {
      cases += "   <system-out>" + XmlText(lines) + "</system-out>\n";
    }
    cases += "  </testcase>\n";
  }
  const std::string counts = " tests=\"" + std::to_string(CheckRules().size()) + "\" failures=\"" +
                             std::to_string(failed) + "\" errors=\"0\" skipped=\"" + std::to_string(skipped) + "\"";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts + ">\n <testsuite name=\"" +
         XmlText(places.file) + "\"" + counts + ">\n" + cases + " </testsuite>\n</testsuites>\n";
}

}  // namespace rurirud
