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

// No callbacks but the one for complaints: the parser checks the markup
// without building anything from it.
void QuietHandler(xmlSAXHandler& handler) {
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  handler.serror = OnComplaint;
}

xmlParserCtxtPtr ParserOf(void* parser) { return static_cast<xmlParserCtxtPtr>(parser); }

}  // namespace

DocBookBlockCheck::DocBookBlockCheck() {
  xmlSAXHandler handler;
  QuietHandler(handler);
  push_parser_ = xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr);
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (parser == nullptr) return;
  QuietHandler(*parser->sax);
  parser->userData = this;
  parser_ = parser;
}

DocBookBlockCheck::~DocBookBlockCheck() {
  if (push_parser_ != nullptr) xmlFreeParserCtxt(ParserOf(push_parser_));
  if (parser_ != nullptr) xmlFreeParserCtxt(ParserOf(parser_));
}

void DocBookBlockCheck::Complaint(int level, int line, int column, const char* message) {
  if (level != XML_ERR_FATAL || failed_) return;
  failed_ = true;
  if (!describing_) return;
  // Line 1 begins with the opening that the markup is wrapped in.
  if (line == 1) column -= static_cast<int>(kOpening.size());
  std::string text = message != nullptr ? message : "the parser gives no reason";
  // Only the first line: a second one quotes the input, wrapping included.
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  problem_ = "line " + std::to_string(line) + ", column " + std::to_string(column < 1 ? 1 : column) + ": " + text;
}

void DocBookBlockCheck::Wrap(std::string_view markup, const std::vector<AddedEnd>& added) {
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
}

bool DocBookBlockCheck::Passes() {
  // The push parser, given the whole block at once, costs the least per
  // block; its complaints are less clear than the other's, which only
  // failed blocks meet.
  xmlParserCtxtPtr parser = ParserOf(push_parser_);
  if (xmlCtxtResetPush(parser, nullptr, 0, nullptr, nullptr) != 0) return false;
  xmlCtxtUseOptions(parser, XML_PARSE_NONET);
  xmlParseChunk(parser, document_.data(), static_cast<int>(document_.size()), 1);
  return !failed_ && parser->wellFormed != 0;
}

void DocBookBlockCheck::Describe() {
  xmlParserCtxtPtr parser = ParserOf(parser_);
  failed_ = false;
  describing_ = true;
  // Gives no document: nothing is built.
  xmlCtxtReadMemory(parser, document_.data(), static_cast<int>(document_.size()), nullptr, nullptr, XML_PARSE_NONET);
  describing_ = false;
  xmlCtxtReset(parser);
}

bool DocBookBlockCheck::WellFormed(std::string_view markup, const std::vector<AddedEnd>& added) {
  failed_ = false;
  problem_.clear();
  if (push_parser_ == nullptr || parser_ == nullptr) {
    problem_ = "no memory for the parser";
    return false;
  }
  Wrap(markup, added);
  if (document_.size() > static_cast<size_t>(INT_MAX)) {
    problem_ = "it is too long for the parser";
  } else if (Passes()) {
    return Done(true);
  } else {
    Describe();
  }
  if (problem_.empty()) problem_ = "the parser found it not well-formed";
  return Done(false);
}

bool DocBookBlockCheck::Done(bool passed) {
  if (document_.capacity() > kKeptCapacity) std::string().swap(document_);
  return passed;
}

}  // namespace rurirud
