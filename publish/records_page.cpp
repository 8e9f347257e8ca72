/*
 * Builds one DocBook article from the dataset's records and offers it to the publisher as a
 * further page. The page source runs once the documents are generated and gives no page when there
 * are no records. Otherwise the article is appended to a single string from top to bottom: the
 * title, the number of records, the problems found in reading them, then a section with a table
 * for each kind that has records.
 */
#include "publish/records_page.h"

#include <string>
#include <vector>

#include "base/markup.h"
#include "objectives/records.h"

namespace rurirud::publish {

namespace {

std::string Text(const std::string& text) { return EscapedElementText(text); }

// "Review_Records" -> "Review records".
std::string Heading(const std::string& type) {
  std::string heading;
  for (size_t i = 0; i < type.size(); ++i) {
    const char c = type[i] == '_' ? ' ' : type[i];
    const bool word_start = i > 0 && type[i - 1] == '_';
    // Abbreviations (SQA, SCM) keep their capitals.
    const bool abbreviation = i + 1 < type.size() && type[i + 1] >= 'A' && type[i + 1] <= 'Z';
    // Only a capital right after an underscore can be lowered, and only if no capital follows it:
    // "SQA_Records" gives "SQA records", and the S in "Review_SQA" stays.
    heading += word_start && !abbreviation && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return heading;
}

void WriteKind(std::string& out, const RecordSet& set, RecordKind kind, const std::vector<const Record*>& records) {
  const std::vector<std::string> fields = RecordFieldNames(kind);
  const std::string heading = Heading(RecordGroupName(kind));
  out += " <section>\n  <title>" + Text(heading) + "</title>\n";
  // One column more than the form has fields, for the record's title in front: three fields give
  // cols="4".
  out += "  <table frame=\"all\" role=\"records\">\n   <title>" + Text(heading) + "</title>\n   <tgroup cols=\"" +
         std::to_string(fields.size() + 1) + "\">\n    <thead><row><entry>Record</entry>";
  for (const std::string& field : fields) out += "<entry>" + Text(field) + "</entry>";
  out += "</row></thead>\n    <tbody>\n";
  for (const Record* record : records) {
    const std::string anchor = set.AnchorOf(*record);
    out += "     <row><entry>" + (anchor.empty() ? "" : "<anchor id=\"" + anchor + "\"/>") + Text(record->item->title) +
           "</entry>";
    for (const std::string& field : fields) {
      // A field the record lacks still gets an empty entry, so that the values after it stay under
      // their own headings.
      const std::string* value = record->Field(field);
      out += "<entry>" + (value == nullptr ? std::string() : Text(*value)) + "</entry>";
    }
    out += "</row>\n";
  }
  out += "    </tbody>\n   </tgroup>\n  </table>\n </section>\n";
}

}  // namespace

std::string RecordsDocbook(const DataItem& root, const std::string& product) {
  const RecordSet set = ReadRecords(root);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
      "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
      "<article>\n <articleinfo>\n  <title>Records</title>\n";
  if (!product.empty()) out += "  <subtitle>" + Text(product) + "</subtitle>\n";
  out += " </articleinfo>\n <para>" + std::to_string(set.records.size()) +
         (set.records.size() == 1 ? " record" : " records") +
         ", kept apart from the documents: adding one re-issues no plan.</para>\n";
  // The list is written only when it has something to hold, as DocBook does not allow an
  // itemizedlist without items.
  if (!set.problems.empty()) {
    out += " <para>What the records' texts do not give as their forms ask:</para>\n <itemizedlist>\n";
    for (const std::string& problem : set.problems)
      out += "  <listitem><para>" + Text(problem) + "</para></listitem>\n";
    out += " </itemizedlist>\n";
  }
  for (RecordKind kind : kRecordKinds) {
    // These pointers lead into `set.records`, which stays unchanged until the article is finished.
    // Records of one kind keep their order in the set.
    std::vector<const Record*> records;
    for (const Record& record : set.records) {
      if (record.kind == kind) records.push_back(&record);
    }
    if (!records.empty()) WriteKind(out, set, kind, records);
  }
  return out + "</article>\n";
}

ExtraPageSource RecordsPageSource() {
  return [](const DocbookSet& set, const DataItem& root) {
    std::vector<ExtraPage> pages;
    // Only records count here: problems alone make no page.
    if (ReadRecords(root).records.empty()) return pages;
    ExtraPage page;
    page.name = "records";
    page.title = "Records";
    page.docbook = RecordsDocbook(root, set.product);
    pages.push_back(std::move(page));
    return pages;
  };
}

}  // namespace rurirud::publish
