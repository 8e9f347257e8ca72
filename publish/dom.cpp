// libxml2 helpers for the publishing stages.
#include "publish/dom.h"

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <cstring>

namespace rurirud::publish {

namespace {

// Reads DocBook into libxml2 trees and wraps the tree calls that the stages need. The public
// readers all go through Read, differing in source and option set, and hand back a tree owned by
// an XmlDocument, or nullptr with a message in `error`. The node helpers take raw pointers into
// such a tree, so a pointer is good only while its document lives and the node is in it. Text that
// libxml2 allocates is copied into a std::string and freed at once.
constexpr int kDocbookParseOptions = XML_PARSE_DTDLOAD | XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOWARNING;
// A file this process wrote from a document read with the options above
// holds no entity reference left to resolve, so its DTD is not needed.
constexpr int kWrittenParseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING;

// The first error the parser reported, with its line.
std::string ParserError(xmlParserCtxt* context) {
  const xmlError* error = xmlCtxtGetLastError(context);
  if (error == nullptr || error->message == nullptr) return "not well-formed XML";
  std::string message = error->message;
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return "line " + std::to_string(error->line) + ": " + message;
}

// Parser errors are kept in the context, not printed.
void Quiet(void*, const char*, ...) {}

// Parses `text` when it is given, otherwise the file at `path`; `name` only labels messages and
// text input.
XmlDocument Read(const char* path, const std::string* text, const std::string& name, int options, std::string& error) {
  xmlParserCtxt* context = xmlNewParserCtxt();
  if (context == nullptr) {
    error = "no memory for the XML parser";
    return nullptr;
  }
  xmlSetGenericErrorFunc(nullptr, Quiet);
  context->sax->error = nullptr;
  context->sax->warning = nullptr;
  xmlDoc* doc = text != nullptr ? xmlCtxtReadMemory(context, text->data(), static_cast<int>(text->size()), name.c_str(),
                                                    "UTF-8", options)
                                : xmlCtxtReadFile(context, path, nullptr, options);
  if (doc == nullptr || xmlCtxtGetLastError(context) != nullptr) {
    const xmlError* last = xmlCtxtGetLastError(context);
    // A tree with nothing worse than a warning recorded is kept; an error or fatal error refuses
    // it even if a tree was built.
    if (doc == nullptr || (last != nullptr && last->level >= XML_ERR_ERROR)) {
      // The message is read out of the context, so it must be built before the context is freed.
      error = name + ": " + ParserError(context);
      if (doc != nullptr) xmlFreeDoc(doc);
      xmlFreeParserCtxt(context);
      return nullptr;
    }
  }
  xmlFreeParserCtxt(context);
  return XmlDocument(doc);
}

}  // namespace

// A null node gives false, which lets callers pass a parent or child unchecked. The name compared
// has no namespace prefix.
bool IsElement(const xmlNode* node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only, not deeper; a null parent gives nullptr.
xmlNode* FirstChildElement(xmlNode* parent, const char* name) {
  for (xmlNode* child = parent ? parent->children : nullptr; child != nullptr; child = child->next) {
    if (IsElement(child, name)) return child;
  }
  return nullptr;
}

std::string TextOf(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (content == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

void SetAttribute(xmlNode* node, const char* name, const std::string& value) {
  xmlAttr* attribute =
      xmlSetProp(node, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(value.c_str()));
  // An attribute set through the tree is not entered in the document's ID table by its name alone,
  // so lookups by ID would miss it without this call.
  if (attribute != nullptr && std::strcmp(name, "id") == 0 && node->doc != nullptr) {
    xmlAddID(nullptr, node->doc, reinterpret_cast<const xmlChar*>(value.c_str()), attribute);
  }
}

// A missing attribute and an empty one both give "".
std::string AttributeOf(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

XmlDocument ReadDocbook(const std::string& path, std::string& error) {
  return Read(path.c_str(), nullptr, path, kDocbookParseOptions, error);
}

XmlDocument ReadWrittenDocbook(const std::string& path, std::string& error) {
  return Read(path.c_str(), nullptr, path, kWrittenParseOptions, error);
}

// `name` becomes the document's URL, from which relative references inside the text are resolved.
XmlDocument ReadDocbookText(const std::string& text, const std::string& name, std::string& error) {
  return Read(nullptr, &text, name, kDocbookParseOptions, error);
}

}  // namespace rurirud::publish
