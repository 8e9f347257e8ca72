// The index page as a DocBook article, built as a tree (no text to escape by hand).
#include "publish/index_page.h"

namespace rurirud::publish {

namespace {

// libxml2 takes its text as unsigned UTF-8 bytes; this only changes the pointer type, so the text
// must outlive the call.
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// xmlNewTextChild escapes "&" and "<" itself, where xmlNewChild would read "&" as the start of an
// entity. Empty text is passed as null, which gives an element without a text node. The parent
// owns the node returned.
xmlNode* Add(xmlNode* parent, const char* name, const std::string& text = "") {
  return xmlNewTextChild(parent, nullptr, X(name), text.empty() ? nullptr : X(text.c_str()));
}

xmlNode* AddLink(xmlNode* parent, const std::string& url, const std::string& text) {
  xmlNode* link = Add(parent, "ulink", text);
  xmlNewProp(link, X("url"), X(url.c_str()));
  return link;
}

// For "\n SRD-1 \n" the first kept character is at 2 and the last at 6, so 6 - 2 + 1 = 5
// characters are taken. Blank text returns early, since npos is no usable start.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

XmlDocument BuildIndexPage(const DocbookSet& set, const std::vector<IndexRow>& rows,
                           const std::vector<IndexLink>& further_pages) {
  XmlDocument doc(xmlNewDoc(X("1.0")));
  xmlNode* article = xmlNewDocNode(doc.get(), nullptr, X("article"), nullptr);
  // From here the document owns the article and frees it with everything added below.
  xmlDocSetRootElement(doc.get(), article);
  SetAttribute(article, "id", "document-set");
  xmlNode* info = Add(article, "articleinfo");
  if (!set.company.empty()) Add(info, "corpname", set.company);
  if (!set.product.empty()) Add(info, "productname", set.product);
  Add(info, "title", (set.product.empty() ? std::string("Project") : set.product) + ": life-cycle documents");

  xmlNode* table = Add(article, "informaltable");
  xmlNewProp(table, X("frame"), X("all"));
  xmlNode* group = Add(table, "tgroup");
  // Must agree with the six headings and with the six entries that each row adds.
  xmlNewProp(group, X("cols"), X("6"));
  xmlNode* head = Add(Add(group, "thead"), "row");
  for (const char* heading : {"Document", "Title", "Identifier", "Issue", "Date", "PDF"}) Add(head, "entry", heading);
  xmlNode* body = Add(group, "tbody");
  for (const IndexRow& row : rows) {
    // The row only points at its document, which must outlive this call.
    const GeneratedDocument& document = *row.document;
    xmlNode* line = Add(body, "row");
    xmlNode* code = Add(line, "entry");
    if (row.page.empty()) {
      xmlNodeAddContent(code, X((document.names.code + " (not rendered)").c_str()));
    } else {
      AddLink(code, row.page, document.names.code);
    }
    Add(line, "entry", document.names.title);
    Add(line, "entry", Trimmed(document.identifier));
    Add(line, "entry", Trimmed(document.issue));
    Add(line, "entry", Trimmed(document.date));
    // Added even without a PDF, so that the row keeps its six cells.
    xmlNode* pdf = Add(line, "entry");
    if (!row.pdf.empty()) AddLink(pdf, row.pdf, document.names.file_code + ".pdf");
  }

  // The section is left out when there are no pages, because a DocBook itemizedlist needs at least
  // one listitem.
  if (!further_pages.empty()) {
    xmlNode* section = Add(article, "section");
    Add(section, "title", "Further pages");
    xmlNode* list = Add(section, "itemizedlist");
    for (const IndexLink& page : further_pages) AddLink(Add(Add(list, "listitem"), "para"), page.href, page.title);
  }
  return doc;
}

}  // namespace rurirud::publish
