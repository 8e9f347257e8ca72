// Writing an item's text as the XHTML of a ReqIF value.
#include "reqif/text_xhtml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "docgen/sgml_empty_elements.h"

namespace rurirud::reqif {

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Expects a lower-case name. A null result tells WriteLine to leave the tag out and keep the text
// around it.
const char* XhtmlOfInline(std::string_view tag) {
  if (tag == "emphasis") return "xhtml:em";
  if (tag == "subscript") return "xhtml:sub";
  if (tag == "superscript") return "xhtml:sup";
  if (tag == "computeroutput" || tag == "command" || tag == "filename" || tag == "function" || tag == "varname" ||
      tag == "constant" || tag == "userinput" || tag == "option" || tag == "envar" || tag == "parameter" ||
      tag == "type" || tag == "structname" || tag == "structfield" || tag == "classname" || tag == "returnvalue" ||
      tag == "symbol" || tag == "token" || tag == "prompt") {
    return "xhtml:code";
  }
  return nullptr;
}

// "<emphasis>" or "</emphasis>" at `at`: the tag's lower-case name and length.
bool InlineTagAt(std::string_view line, size_t at, std::string& name, bool& closing, size_t& length) {
  size_t i = at + 1;
  closing = i < line.size() && line[i] == '/';
  if (closing) ++i;
  const size_t begin = i;
  while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z'))) ++i;
  // Only letters may stand between the bracket and '>', so "<b1>", "<a href=x>" or the bracket in
  // "a < b" is refused and stays in the line as text.
  if (i == begin || i >= line.size() || line[i] != '>') return false;
  name.assign(line.data() + begin, i - begin);
  for (char& c : name) c = AsciiLower(c);
  // The length counts from '<' through '>': "</emphasis>" gives 11.
  length = i + 1 - at;
  return true;
}

// One line of plain text as a paragraph, its inline tags balanced or given as text.
void WriteLine(XmlOut& out, std::string_view line) {
  out.Start("xhtml:p", false);
  std::vector<std::string> open;
  std::string name;
  // Start of the text not yet written. It moves past each recognised tag, so the tag itself never
  // reaches the output.
  size_t run = 0;
  for (size_t i = line.find('<'); i < line.size(); i = line.find('<', i + 1)) {
    bool closing = false;
    size_t length = 0;
    if (!InlineTagAt(line, i, name, closing, length)) continue;
    const char* element = XhtmlOfInline(name);
    // An end tag counts only if it matches the innermost open element; otherwise it is dropped. In
    // "<emphasis>a<command>b</emphasis>c" the end tag meets "command", so "c" stays inside both
    // elements, and the loop after the last text closes them.
    if (closing && (open.empty() || open.back() != name)) element = nullptr;
    out.Text(line.substr(run, i - run));
    run = i + length;
    if (element == nullptr) continue;  // another inline tag: its text stays
    if (closing) {
      open.pop_back();
      out.End();
    } else {
      open.push_back(name);
      out.Start(element, false);
    }
    // Together with the i + 1 of the loop header, the search resumes just behind the tag's '>'.
    i += length - 1;
  }
  out.Text(line.substr(run));
  for (size_t k = 0; k < open.size(); ++k) out.End();
  out.End();
}

// Declared ahead because WriteDocbookElement and WriteDocbookNodes call each other down the tree.
void WriteDocbookNodes(XmlOut& out, const xmlNode* node, bool in_paragraph);

const char* XhtmlOfDocbook(const char* name, bool in_paragraph) {
  struct Pair {
    const char* docbook;
    const char* xhtml;
    bool block;
  };
  static const Pair kPairs[] = {
      {"para", "xhtml:p", true},
      {"simpara", "xhtml:p", true},
      {"itemizedlist", "xhtml:ul", true},
      {"orderedlist", "xhtml:ol", true},
      {"listitem", "xhtml:li", true},
      {"simplelist", "xhtml:ul", true},
      {"informaltable", "xhtml:table", true},
      {"table", "xhtml:table", true},
      {"thead", "xhtml:thead", true},
      {"tbody", "xhtml:tbody", true},
      {"row", "xhtml:tr", true},
      {"entry", "xhtml:td", true},
      {"programlisting", "xhtml:pre", true},
      {"screen", "xhtml:pre", true},
      {"literallayout", "xhtml:pre", true},
      {"emphasis", "xhtml:em", false},
      {"subscript", "xhtml:sub", false},
      {"superscript", "xhtml:sup", false},
      {"literal", "xhtml:code", false},
      {"computeroutput", "xhtml:code", false},
  };
  for (const Pair& pair : kPairs) {
    // A block inside a paragraph gets no element of its own, as XHTML allows no block there: a
    // para within a para adds its text to the outer xhtml:p. The comparison is case-sensitive.
    if (std::strcmp(name, pair.docbook) == 0) return pair.block && in_paragraph ? nullptr : pair.xhtml;
  }
  return nullptr;
}

void WriteDocbookElement(XmlOut& out, const xmlNode* node, bool in_paragraph) {
  const char* name = reinterpret_cast<const char*>(node->name);
  if (std::strcmp(name, "graphic") == 0 || std::strcmp(name, "imagedata") == 0) {
    // xmlGetProp returns a copy that the caller owns, hence the xmlFree on the way out, whether or
    // not an object was written. Within a paragraph the graphic is left out.
    xmlChar* file = xmlGetProp(node, X("fileref"));
    if (file != nullptr && !in_paragraph) {
      out.Start("xhtml:object", false);
      out.Attribute("data", reinterpret_cast<const char*>(file));
      // The file name is also the object's content, which a viewer shows when it can't display the
      // file.
      out.Text(reinterpret_cast<const char*>(file));
      out.End();
    }
    xmlFree(file);
    return;
  }
  // XHTML has no counterpart to tgroup, so its thead and tbody land directly in the xhtml:table.
  if (std::strcmp(name, "tgroup") == 0) return WriteDocbookNodes(out, node->children, in_paragraph);
  if (std::strcmp(name, "member") == 0 && !in_paragraph) {  // a list item of text only, as a paragraph
    out.Start("xhtml:li", false);
    out.Start("xhtml:p", false);
    WriteDocbookNodes(out, node->children, true);
    out.End();
    out.End();
    return;
  }
  if (std::strcmp(name, "colspec") == 0 || std::strcmp(name, "title") == 0) return;
  const char* element = XhtmlOfDocbook(name, in_paragraph);
  // Without an XHTML form the element vanishes but its children are still written, under the same
  // paragraph state.
  if (element == nullptr) return WriteDocbookNodes(out, node->children, in_paragraph);
  out.Start(element, false);
  // Decides whether the children count as paragraph content, where blocks lose their element and
  // blank text is kept. Lists, list items, tables, rows and cells don't set it, so a para in an
  // entry still becomes an xhtml:p. Once set it holds for the whole subtree.
  const bool inline_content = std::strcmp(element, "xhtml:p") == 0 || std::strcmp(element, "xhtml:pre") == 0 ||
                              !XhtmlOfDocbook(name, false) || std::strncmp(element, "xhtml:e", 7) == 0 ||
                              std::strcmp(element, "xhtml:sub") == 0 || std::strcmp(element, "xhtml:sup") == 0 ||
                              std::strcmp(element, "xhtml:code") == 0;
  WriteDocbookNodes(out, node->children, in_paragraph || inline_content);
  out.End();
}

// Writes a node and its following siblings in order. Comments and processing instructions are
// passed over.
void WriteDocbookNodes(XmlOut& out, const xmlNode* node, bool in_paragraph) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      const char* text = reinterpret_cast<const char*>(node->content);
      // The line breaks between a block's elements are no text of it.
      if (!in_paragraph && text[std::strspn(text, " \t\r\n")] == '\0') continue;
      out.Text(text);
    } else if (node->type == XML_ELEMENT_NODE) {
      WriteDocbookElement(out, node, in_paragraph);
    }
  }
}

bool IsSgmlEmpty(std::string_view name) { return !SgmlEmptyElement(name).empty(); }

// The block with every start tag of an EMPTY element closed as XML closes it.
std::string WithEmptyElementsClosed(std::string_view block) {
  std::string out;
  out.reserve(block.size() + 64);
  size_t at = 0;
  // `at` marks the start of the input not yet copied; a tag that needs no change is simply left
  // for a later append.
  for (size_t open = block.find('<'); open != std::string_view::npos; open = block.find('<', open + 1)) {
    size_t end = open + 1;
    while (end < block.size() && ((block[end] >= 'a' && block[end] <= 'z') || (block[end] >= 'A' && block[end] <= 'Z')))
      ++end;
    std::string name(block.substr(open + 1, end - open - 1));
    for (char& c : name) c = AsciiLower(c);
    const size_t close = block.find('>', end);
    // Skips a tag without '>', an element that isn't EMPTY and one already closed with "/>".
    if (close == std::string_view::npos || !IsSgmlEmpty(name) || block[close - 1] == '/') continue;
    out.append(block.substr(at, close - at));
    out += "/>";
    // If graphic is EMPTY, "<graphic fileref='a'></graphic>" becomes "<graphic fileref='a'/>". The
    // end tag has to go too, or it would close an element that is no longer open. It is compared
    // in the spelling of the start tag.
    at = close + 1;
    // An end tag that follows at once was one already.
    const std::string end_tag = "</" + std::string(block.substr(open + 1, end - open - 1)) + ">";
    if (block.substr(at, end_tag.size()) == end_tag) at += end_tag.size();
  }
  out.append(block.substr(at));
  return out;
}

xmlDocPtr ParseBlock(std::string_view block) {
  // The wrapper gives the parser the single root XML demands, since a block may hold several
  // elements or bare text.
  const std::string wrapped = "<block>" + std::string(block) + "</block>";
  // Gives null when the text is not well-formed. Errors are kept quiet because WriteBlock expects
  // failures and tries again. The caller frees the document.
  return xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// A DocBook block's content: its elements when it parses (as XML, or as
// SGML with EMPTY elements unclosed), else its text as a paragraph.
void WriteBlock(XmlOut& out, std::string_view block) {
  xmlDocPtr doc = ParseBlock(block);
  if (doc == nullptr) doc = ParseBlock(WithEmptyElementsClosed(block));
  // With "<para>a & b</para>" both parses fail on the bare ampersand; WriteLine then drops the
  // para tags and writes "a & b" as one paragraph.
  if (doc == nullptr) return WriteLine(out, block);
  // Starts at the root's children, so the added wrapper never shows in the output.
  WriteDocbookNodes(out, xmlDocGetRootElement(doc)->children, false);
  xmlFreeDoc(doc);
}

// `what` must be lower-case and begin with '<'. The result is an index into `text`, not relative
// to `from`.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    if (text[i] != '<') continue;
    size_t k = 0;
    while (k < what.size() && AsciiLower(text[i + k]) == what[k]) ++k;
    if (k == what.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

void WriteTextAsXhtml(XmlOut& out, std::string_view text) {
  out.Start("xhtml:div", false);
  size_t at = 0;
  while (at < text.size()) {
    const size_t line_end = std::min(text.find('\n', at), text.size());
    // Cutting the text at the line's end limits the search for a start tag to this line, while the
    // index still fits the whole text. End tags are searched in the full text, as a block may span
    // lines.
    const size_t block = FindNoCase(text.substr(0, line_end), "<docbook>", at);
    const size_t listing = FindNoCase(text.substr(0, line_end), "<programlisting>", at);
    // The earlier start tag wins, so a listing inside a DocBook block is left to WriteBlock.
    if (block != std::string_view::npos && (listing == std::string_view::npos || block < listing)) {
      if (block > at) WriteLine(out, text.substr(at, block - at));
      const size_t close = FindNoCase(text, "</docbook>", block);
      // Without an end tag the block takes the rest of the text.
      const size_t end = close == std::string_view::npos ? text.size() : close;
      // 9 and 10 are the lengths of "<docbook>" and "</docbook>", as 16 and 17 are for the
      // listing. In "ab <docbook><para>x</para></docbook>" the block is at 3, its content runs
      // from 12 to 26, and reading goes on at 36.
      WriteBlock(out, text.substr(block + 9, end - block - 9));
      at = close == std::string_view::npos ? text.size() : close + 10;
    } else if (listing != std::string_view::npos) {
      if (listing > at) WriteLine(out, text.substr(at, listing - at));
      const size_t close = FindNoCase(text, "</programlisting>", listing);
      const size_t end = close == std::string_view::npos ? text.size() : close;
      out.Start("xhtml:pre", false);
      // Listing content goes out unparsed, so tags in it appear as text.
      out.Text(text.substr(listing + 16, end - listing - 16));
      out.End();
      at = close == std::string_view::npos ? text.size() : close + 17;
    } else {
      std::string_view line = text.substr(at, line_end - at);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
      if (!line.empty()) WriteLine(out, line);
      // On a last line without a line break this ends one past the text's size, which the
      // comparisons with size() allow for.
      at = line_end + 1;
    }
    // Passes the line break behind a block's end tag, or an empty line, which would give no
    // paragraph anyway.
    if (at < text.size() && text[at] == '\n') ++at;
  }
  out.End();
}

}  // namespace rurirud::reqif
