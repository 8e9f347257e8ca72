// Small helpers over the parsed elements of a dataset.
#pragma once

#include <libxml/tree.h>

namespace rurirud::utility {

// True when the element carries an attribute of this name (its value is not looked at).
inline bool HasAttribute(const xmlNode* element, const char* name) {
  return xmlHasProp(element, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// The element's own text: its text and character-data children with entity
// references replaced, child elements left out; "" when it has none. Fetched
// on construction and freed when the object goes away, on every path.
class ElementText {
 public:
  explicit ElementText(const xmlNode* element) : text_(xmlNodeListGetString(element->doc, element->children, 1)) {}
  ~ElementText() {
    if (text_ != nullptr) xmlFree(text_);
  }
  ElementText(const ElementText&) = delete;
  ElementText& operator=(const ElementText&) = delete;

  const char* c_str() const { return text_ != nullptr ? reinterpret_cast<const char*>(text_) : ""; }

 private:
  xmlChar* text_;
};

inline const char* NameOf(const xmlNode* element) { return reinterpret_cast<const char*>(element->name); }

}  // namespace rurirud::utility
