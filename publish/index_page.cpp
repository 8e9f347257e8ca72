// The index page as a DocBook article, built as a tree (no text to escape by hand).
#include "publish/index_page.h"

namespace rurirud::publish {

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The text goes in raw: xmlNewTextChild keeps & and < as text and they are escaped on output,
// which xmlNewChild would not do. An empty text is passed as null, so the element starts without a
// text child.
xmlNode* Add(xmlNode* parent, const char* name, const std::string& text = "") {
  return xmlNewTextChild(parent, nullptr, X(name), text.empty() ? nullptr : X(text.c_str()));
}

xmlNode* AddLink(xmlNode* parent, const std::string& url, const std::string& text) {
  xmlNode* link = Add(parent, "ulink", text);
  xmlNewProp(link, X("url"), X(url.c_str()));
  return link;
}

// Text made only of spaces, tabs and newlines gives "". In " 2009\n" the first kept character is
// at 1 and the last at 4, so the length is 4 - 1 + 1 = 4.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// A cell whose role is its class on the page: the site's CSS keeps numbers and dates on one line.
xmlNode* AddCell(xmlNode* row, const char* role, const std::string& text) {
  xmlNode* entry = Add(row, "entry", text);
  xmlNewProp(entry, X("role"), X(role));
  return entry;
}

// The sum runs over every document of the set, whether or not it has a row in the table.
std::string LeftOutNote(const DocbookSet& set) {
  int total = 0;
  for (const GeneratedDocument& document : set.documents) total += document.left_out;
  return "This is a review copy: " + std::to_string(total) + (total == 1 ? " section" : " sections") +
         " whose text is still a placeholder (TBD) and that hold no written section are left out. The sections "
         "kept carry their numbers of the full set, and references to a section left out are text.";
}

}  // namespace

// Each row's document pointer is followed without a check, so it must be set and must outlive the
// call. The result owns the whole tree, because every node is hung below its root element.
XmlDocument BuildIndexPage(const DocbookSet& set, const std::vector<IndexRow>& rows,
                           const std::vector<IndexLink>& further_pages, const IndexColumns& columns) {
  XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* article = xmlNewDocNode(doc.get(), nullptr, X("article"), nullptr);
  xmlDocSetRootElement(doc.get(), article);
  SetAttribute(article, "id", "document-set");
  xmlNode* info = Add(article, "articleinfo");
  if (!set.company.empty()) Add(info, "corpname", set.company);
  if (!set.product.empty()) Add(info, "productname", set.product);
  // Without a product the title reads "Project: life-cycle documents".
  Add(info, "title", (set.product.empty() ? std::string("Project") : set.product) + ": life-cycle documents");

  // The order here must match the order in which the row loop below adds its cells. A new column
  // needs a heading here and a cell there, under the same condition.
  std::vector<const char*> headings{"Document", "Title", "Number", "Revision", "Date"};
  if (columns.left_out) headings.push_back("Left out");
  if (columns.pdf) headings.push_back("PDF");
  xmlNode* table = Add(article, "informaltable");
  xmlNewProp(table, X("frame"), X("all"));
  xmlNode* group = Add(table, "tgroup");
  // Taken from the headings so that it follows the optional columns: 5 with neither, 6 with one, 7
  // with both.
  xmlNewProp(group, X("cols"), X(std::to_string(headings.size()).c_str()));
  xmlNode* head = Add(Add(group, "thead"), "row");
  for (const char* heading : headings) {
    // The count's heading is as narrow as its column.
    if (heading == std::string("Left out")) {
      AddCell(head, "index-count", heading);
    } else {
      Add(head, "entry", heading);
    }
  }
  xmlNode* body = Add(group, "tbody");
  for (const IndexRow& row : rows) {
    const GeneratedDocument& document = *row.document;
    xmlNode* line = Add(body, "row");
    // Created empty because its content is either plain text or a link element.
    xmlNode* code = AddCell(line, "index-code", "");
    if (row.page.empty()) {
      xmlNodeAddContent(code, X((document.names.code + " (not rendered)").c_str()));
    } else {
      AddLink(code, row.page, document.names.code);
    }
    Add(line, "entry", document.names.title);
    AddCell(line, "index-number", document.number);
    AddCell(line, "index-revision", document.revision);
    AddCell(line, "index-date", Trimmed(document.date));
    if (columns.left_out) AddCell(line, "index-count", std::to_string(document.left_out));
    // Leaving the loop body early works only because the PDF cell is the last of the row.
    if (!columns.pdf) continue;
    // The cell is added even when this document has no PDF, so that the row keeps as many entries
    // as there are headings.
    xmlNode* pdf = AddCell(line, "index-pdf", "");
    if (!row.pdf.empty()) AddLink(pdf, row.pdf, document.names.file_code + ".pdf");
  }
  if (columns.left_out) Add(article, "para", LeftOutNote(set));

  // The section is left out when there are no pages, since DocBook does not allow an itemizedlist
  // without a listitem.
  if (!further_pages.empty()) {
    xmlNode* section = Add(article, "section");
    Add(section, "title", "Further pages");
    xmlNode* list = Add(section, "itemizedlist");
    for (const IndexLink& page : further_pages) AddLink(Add(Add(list, "listitem"), "para"), page.href, page.title);
  }
  return doc;
}

}  // namespace rurirud::publish
