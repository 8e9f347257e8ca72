// Small helpers over libxml2's tree for the publishing stages.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace rurirud::publish {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// Whether `node` is an element named `name`.
bool IsElement(const xmlNode* node, const char* name);

// The first child element named `name`, or nullptr.
xmlNode* FirstChildElement(xmlNode* parent, const char* name);

// The text content of `node` and its descendants.
std::string TextOf(const xmlNode* node);

// Sets attribute `name`; "id" is also registered as the document's ID.
void SetAttribute(xmlNode* node, const char* name, const std::string& value);

std::string AttributeOf(const xmlNode* node, const char* name);

// Reads a DocBook XML file with its DTD (through the system catalog, never
// the network), entities replaced. nullptr with `error` set on failure.
XmlDocument ReadDocbook(const std::string& path, std::string& error);

// Reads a DocBook XML file that this process wrote from a document that
// ReadDocbook read (its entities replaced), without loading the DTD again,
// which would cost memory and time for every rendering.
XmlDocument ReadWrittenDocbook(const std::string& path, std::string& error);

// Reads a DocBook document from memory, like ReadDocbook.
XmlDocument ReadDocbookText(const std::string& text, const std::string& name, std::string& error);

}  // namespace rurirud::publish
