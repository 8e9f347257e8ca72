// Writing findings for people (compiler lines), spreadsheets (CSV) and CI servers (JUnit XML).
#include "check/finding_reports.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "base/markup.h"
#include "base/utf8.h"

namespace rurirud {

namespace {

// Turns a list of findings into text lines, CSV rows or a JUnit report, keeping the order it is
// given. The text and CSV writers share a buffer that either keeps the whole report for the caller
// or passes it to a stream in blocks, so each format has one routine for both uses. JUnit is
// instead put together as one string, since its findings are grouped by rule and its totals stand
// ahead of the cases. Line numbers and item places are looked up by graph index, so both must
// belong to the graph the findings came from.
void AppendNumber(long number, std::string& out) {
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%ld", number);
  out.append(digits, static_cast<size_t>(length));
}

// FILE:LINE: SEVERITY: DOC SECTION "TITLE": MESSAGE [RULE], without a line feed.
void AppendLine(const Finding& finding, const FindingPlaces& places, const ItemPlaces& items, std::string& out) {
  out += places.file;
  out += ':';
  AppendNumber(places.LineOf(finding.item), out);
  out += ": ";
  out += SeverityName(finding.rule->severity);
  out += ": ";
  // A finding on the whole dataset names no document or title, and the message follows the
  // severity directly.
  if (finding.item > 0) {
    const int document = items.CitedDocument(finding.item);
    if (document >= 0) {
      out += items.DocumentCode(document);
      out += ' ';
      items.AppendSection(finding.item, document, out);
      out += ' ';
    }
    out += '"';
    out += items.graph().Item(finding.item).title;
    out += "\": ";
  }
  items.AppendMessage(finding, out);
  out += " [";
  out += finding.rule->id;
  out += ']';
}

// Quotes are doubled, so say "x" becomes "say ""x""". Commas and line feeds need nothing more,
// being inside the quotes.
void AppendCsvField(std::string_view text, std::string& out) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Text for XML content and attributes: UTF-8 throughout (other bytes read
// as Latin-1, as item texts are), no control character XML forbids.
std::string XmlText(const std::string& text) {
  // Converted before the scan below: in UTF-8 the bytes of a longer character are all 0x80 or
  // above, so the scan cannot break one.
  std::string clean = Latin1BytesToUtf8(text);
  for (char& c : clean) {
    // Where char is signed, bytes from 0x80 up would be negative and be taken for control
    // characters without this cast.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n') c = '?';
  }
  std::string escaped;
  escaped.reserve(clean.size());
  for (char c : clean) {
    const char* reference = MarkupReference(c);
    if (reference != nullptr) {
      escaped += reference;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Gives "1 error" but "0 errors" and "2 errors". It only adds an "s", so the word must form its
// plural that way.
std::string Plural(long count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Reports are written a block of about this many bytes at a time.
constexpr size_t kBlockBytes = size_t{1} << 16;

// Collects a report's bytes and hands them to `out` a block at a time, or
// keeps them all when there is no stream.
class ReportOut {
 public:
  explicit ReportOut(std::ostream* out) : out_(out) {
    // The spare bytes take the finding that crosses the block size, as a block goes out only after
    // a whole finding.
    if (out_ != nullptr) text_.reserve(kBlockBytes + 4096);
  }
  std::string& text() { return text_; }
  // After each finding: a full block goes out.
  void EndOfFinding() {
    if (out_ != nullptr && text_.size() >= kBlockBytes) Flush();
  }
  // Without a stream the text stays where it is for the caller to take. There is no flush on
  // destruction, so a report must end with this call or its last part is not written.
  void Flush() {
    if (out_ == nullptr) return;
    out_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  std::ostream* out_;
  std::string text_;
};

void TextReport(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                ReportOut& report) {
  // The reference stays good across flushes, which empty the string in place.
  std::string& out = report.text();
  constexpr size_t kAhead = 8;  // the records and titles of items of findings this far ahead are fetched
  for (size_t k = 0; k < findings.size(); ++k) {
    // Two steps, because the characters of a title are found through its string object: at finding
    // 0 the object for finding 16 is fetched, and the characters for finding 8, whose object was
    // asked for earlier once the loop is under way. The bounds tests keep both inside the list.
    if (k + 2 * kAhead < findings.size()) __builtin_prefetch(&items.graph().Item(findings[k + 2 * kAhead].item).title);
    if (k + kAhead < findings.size()) __builtin_prefetch(items.graph().Item(findings[k + kAhead].item).title.data());
    AppendLine(findings[k], places, items, out);
    out += '\n';
    report.EndOfFinding();
  }
  const long errors = ErrorCount(findings);
  // Whatever is not an error is a warning: 5 findings with 2 errors end in "2 errors, 3 warnings".
  out += places.file + ": " + Plural(errors, "error") + ", " +
         Plural(static_cast<long>(findings.size()) - errors, "warning") + "\n";
  report.Flush();
}

void CsvReport(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
               ReportOut& report) {
  std::string& out = report.text();
  out += "\"file\",\"line\",\"severity\",\"rule\",\"document\",\"section\",\"title\",\"label\",\"message\"\n";
  std::string field;
  for (const Finding& finding : findings) {
    AppendCsvField(places.file, out);
    out += ",\"";
    AppendNumber(places.LineOf(finding.item), out);
    out += "\",";
    AppendCsvField(SeverityName(finding.rule->severity), out);
    out += ',';
    AppendCsvField(finding.rule->id, out);
    // Item 0 gets -1 like an item without a section. Its document, section, title and label are
    // then written as empty fields, so each row keeps its nine columns.
    const int document = finding.item > 0 ? items.CitedDocument(finding.item) : -1;
    out += ',';
    AppendCsvField(document >= 0 ? items.DocumentCode(document) : "", out);
    field.clear();
    if (document >= 0) items.AppendSection(finding.item, document, field);
    out += ',';
    AppendCsvField(field, out);
    out += ',';
    AppendCsvField(finding.item > 0 ? std::string_view(items.graph().Item(finding.item).title) : "", out);
    out += ',';
    AppendCsvField(finding.item > 0 ? items.graph().FirstLabel(finding.item) : "", out);
    // The same string serves the section and the message, so it is emptied before each use.
    field.clear();
    items.AppendMessage(finding, field);
    out += ',';
    AppendCsvField(field, out);
    out += '\n';
    report.EndOfFinding();
  }
  report.Flush();
}

}  // namespace

long FindingPlaces::LineOf(int item) const {
  // An index outside the known lines gives 0, which also covers an empty list.
  return item >= 0 && static_cast<size_t>(item) < lines.size() ? lines[static_cast<size_t>(item)] : 0;
}

long ErrorCount(const std::vector<Finding>& findings) {
  long errors = 0;
  for (const Finding& finding : findings) errors += finding.rule->severity == Severity::kError ? 1 : 0;
  return errors;
}

std::string FindingsText(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items) {
  ReportOut report(nullptr);
  TextReport(findings, places, items, report);
  // The move is needed because text() gives a reference: without it the whole report would be
  // copied.
  return std::move(report.text());
}

void WriteFindingsText(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                       std::ostream& out) {
  ReportOut report(&out);
  TextReport(findings, places, items, report);
}

std::string FindingsCsv(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items) {
  ReportOut report(nullptr);
  CsvReport(findings, places, items, report);
  return std::move(report.text());
}

void WriteFindingsCsv(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                      std::ostream& out) {
  ReportOut report(&out);
  CsvReport(findings, places, items, report);
}

std::string FindingsJunit(const std::vector<Finding>& findings, const FindingPlaces& places, const ItemPlaces& items,
                          const CheckOptions& options) {
  // Keyed by address, which works because the rules of findings point into the same table that is
  // walked below. The map holds pointers into `findings`, and each rule keeps its findings in
  // their given order.
  std::map<const CheckRule*, std::vector<const Finding*>> by_rule;
  for (const Finding& finding : findings) by_rule[finding.rule].push_back(&finding);
  long failed = 0;
  long skipped = 0;
  std::string cases;
  for (const CheckRule& rule : CheckRules()) {
    // Makes an empty list for a rule without findings, so every rule still gets its test case.
    const std::vector<const Finding*>& found = by_rule[&rule];
    cases += "  <testcase classname=\"Rurirud-project check\" name=\"" + std::string(rule.id) + "\">\n";
    std::string lines;
    for (const Finding* finding : found) {
      // Collected unescaped and passed through XmlText once below; escaping here too would double
      // the references.
      AppendLine(*finding, places, items, lines);
      lines += '\n';
    }
    // Tested first, so a disabled rule counts as skipped and never as failed.
    if (options.disabled.count(rule.id) != 0) {
      cases += "   <skipped message=\"disabled\"/>\n";
      ++skipped;
    } else if (!found.empty() && rule.severity == Severity::kError) {
      cases += "   <failure type=\"error\" message=\"" + XmlText(rule.summary) + ": " +
               Plural(static_cast<long>(found.size()), "finding") + "\">" + XmlText(lines) + "</failure>\n";
      // Counts rules, not findings: three findings of one error rule are one failure.
      ++failed;
    } else if (!found.empty()) {
      cases += "   <system-out>" + XmlText(lines) + "</system-out>\n";
    }
    cases += "  </testcase>\n";
  }
  // Made after the loop, when the totals are known, and used for both the outer and the inner
  // suite. The number of tests includes the skipped rules.
  const std::string counts = " tests=\"" + std::to_string(CheckRules().size()) + "\" failures=\"" +
                             std::to_string(failed) + "\" errors=\"0\" skipped=\"" + std::to_string(skipped) + "\"";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + counts + ">\n <testsuite name=\"" +
         XmlText(places.file) + "\"" + counts + ">\n" + cases + " </testsuite>\n</testsuites>\n";
}

}  // namespace rurirud
