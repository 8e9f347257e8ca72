// The well-formedness check of converted DocBook blocks, by libxml2's parser.
#include "docgen/block_check.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>

namespace rurirud {

namespace {

// A longer document is not kept for the next block.
constexpr size_t kKeptCapacity = 1 << 20;

// The block stands inside one element. The document type names an external
// subset that is never read (no DTD loading, no network), which makes an
// entity reference the parser cannot resolve a warning instead of an error.
constexpr std::string_view kOpening = "<!DOCTYPE DocBook SYSTEM \"block\"><DocBook>";
constexpr std::string_view kClosing = "</DocBook>";

void OnComplaint(void* check, xmlErrorPtr error) {
  if (check == nullptr || error == nullptr) return;
  static_cast<DocBookBlockCheck*>(check)->Complaint(static_cast<int>(error->level), error->line, error->int2,
                                                    error->message);
}

xmlParserCtxtPtr ParserOf(void* parser) { return static_cast<xmlParserCtxtPtr>(parser); }

}  // namespace

DocBookBlockCheck::DocBookBlockCheck() {
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser == nullptr) return;
  // No callbacks but the one for complaints: the parser checks the markup
  // without building anything from it.
  std::memset(parser->sax, 0, sizeof *parser->sax);
  parser->sax->initialized = XML_SAX2_MAGIC;
  parser->sax->serror = OnComplaint;
  parser->userData = this;
  parser_ = parser;
}

DocBookBlockCheck::~DocBookBlockCheck() {
  if (parser_ != nullptr) xmlFreeParserCtxt(ParserOf(parser_));
}

void DocBookBlockCheck::Complaint(int level, int line, int column, const char* message) {
  if (level != XML_ERR_FATAL || failed_) return;
  failed_ = true;
  // Line 1 begins with the opening that the markup is wrapped in.
  if (line == 1) column -= static_cast<int>(kOpening.size());
  std::string text = message != nullptr ? message : "the parser gives no reason";
  // Only the first line: a second one quotes the input, wrapping included.
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  problem_ = "line " + std::to_string(line) + ", column " + std::to_string(column < 1 ? 1 : column) + ": " + text;
}

bool DocBookBlockCheck::WellFormed(std::string_view markup, const std::vector<AddedEnd>& added) {
  failed_ = false;
  problem_.clear();
  if (parser_ == nullptr) {
    problem_ = "no memory for the parser";
    return false;
  }
  document_.assign(kOpening);
  size_t from = 0;
  for (const AddedEnd& end : added) {
    if (end.offset < from || end.offset + end.replaced > markup.size()) continue;
    document_.append(markup.substr(from, end.offset - from));
    document_.append("</").append(end.name).append(">");
    from = end.offset + end.replaced;
  }
  document_.append(markup.substr(from));
  document_.append(kClosing);
  if (document_.size() > static_cast<size_t>(INT_MAX)) {
    problem_ = "it is too long for the parser";
    return false;
  }
  xmlParserCtxtPtr parser = ParserOf(parser_);
  // Gives no document: nothing is built.
  xmlCtxtReadMemory(parser, document_.data(), static_cast<int>(document_.size()), "block", "UTF-8", XML_PARSE_NONET);
  if (!failed_ && parser->wellFormed == 0) {
    failed_ = true;
    problem_ = "the parser found it not well-formed";
  }
  // What the parse kept (its input) is not kept for the next one.
  xmlCtxtReset(parser);
  if (document_.capacity() > kKeptCapacity) std::string().swap(document_);
  return !failed_;
}

}  // namespace rurirud
