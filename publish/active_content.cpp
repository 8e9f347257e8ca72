// Taking out of a DocBook document what would read files or run code in the site.
#include "publish/active_content.h"

#include <cctype>
#include <cstring>

#include "publish/dom.h"

namespace rurirud::publish {

namespace {

constexpr size_t kWarningsPerDocument = 20;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string NameOf(const xmlNode* node) { return node->name ? reinterpret_cast<const char*>(node->name) : ""; }

std::string ValueOf(const xmlAttr* attribute) {
  xmlChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// "section \"3.1 Title\"" of the nearest section around `node`, or "".
std::string PlaceOf(const xmlNode* node) {
  for (const xmlNode* up = node; up != nullptr && up->type == XML_ELEMENT_NODE; up = up->parent) {
    if (std::strcmp(reinterpret_cast<const char*>(up->name), "section") != 0) continue;
    for (const xmlNode* child = up->children; child != nullptr; child = child->next) {
      if (IsElement(child, "title")) return ", section \"" + TextOf(child) + "\"";
    }
  }
  return "";
}

// A pseudo-attribute of a processing instruction that names a file to read.
bool NamesAFile(const std::string& data) {
  for (const char* name : {"href", "file", "src", "url"}) {
    for (size_t at = data.find(name); at != std::string::npos; at = data.find(name, at + 1)) {
      const bool starts = at == 0 || std::isspace(static_cast<unsigned char>(data[at - 1]));
      size_t after = at + std::strlen(name);
      while (after < data.size() && std::isspace(static_cast<unsigned char>(data[after]))) ++after;
      if (starts && after < data.size() && data[after] == '=') return true;
    }
  }
  return false;
}

bool ReadsAFile(const xmlNode* instruction) {
  const std::string target = Lower(NameOf(instruction));
  const std::string data = instruction->content ? Lower(reinterpret_cast<const char*>(instruction->content)) : "";
  const bool includes = target.size() >= 7 && target.compare(target.size() - 7, 7, "include") == 0;
  return includes || NamesAFile(data);
}

// A style that could fetch something or run code; plain layout passes.
bool StyleIsActive(const std::string& style) {
  const std::string lower = Lower(style);
  for (const char* word : {"url", "expression", "import", "javascript", "behavior", "binding", "\\"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

struct Cleaner {
  std::string document;
  std::vector<std::string> warnings;
  size_t more = 0;

  void Warn(const xmlNode* where, const std::string& what) {
    if (warnings.size() < kWarningsPerDocument) {
      warnings.push_back(document + PlaceOf(where) + ": " + what);
    } else {
      ++more;
    }
  }

  // The link element becomes a phrase holding its text (or the target, when it has none).
  void WriteLinkAsText(xmlNode* element, const std::string& target) {
    xmlNodeSetName(element, reinterpret_cast<const xmlChar*>("phrase"));
    if (element->children == nullptr) {
      xmlAddChild(element, xmlNewDocText(element->doc, reinterpret_cast<const xmlChar*>(target.c_str())));
    }
  }

  // Gives whether the element was turned into text.
  bool CleanAttributes(xmlNode* element) {
    const std::string element_name = NameOf(element);
    const bool figure = element_name == "graphic" || element_name == "inlinegraphic" || element_name == "imagedata";
    bool became_text = false;
    for (xmlAttr* attribute = element->properties; attribute != nullptr;) {
      xmlAttr* following = attribute->next;
      // The local name: "xlink:href" stays whole when its prefix was never declared.
      const std::string qualified = Lower(NameOf(reinterpret_cast<xmlNode*>(attribute)));
      const std::string name = qualified.substr(qualified.rfind(':') + 1);
      const bool xml_namespace =
          qualified == "xml:base" || (attribute->ns != nullptr && attribute->ns->prefix != nullptr &&
                                      std::strcmp(reinterpret_cast<const char*>(attribute->ns->prefix), "xml") == 0);
      const std::string value = ValueOf(attribute);
      std::string why;
      if (name.compare(0, 2, "on") == 0) {
        why = "event handler " + name + " dropped";
      } else if (name == "style" && StyleIsActive(value)) {
        why = "style \"" + value + "\" dropped";
      } else if (xml_namespace && name == "base") {
        why = "xml:base \"" + value + "\" dropped";
      } else if (name == "entityref" || name == "targetdocent") {
        why = name + " \"" + value + "\" dropped: only graphics named by fileref are published";
      } else if (name == "fileref" && !figure) {
        why = element_name + " \"" + value + "\" dropped: only graphics are published";
      } else if ((name == "url" || name == "href") && !IsSafeLinkTarget(value)) {
        why = "link \"" + value + "\" written as text: only http, https, mailto, relative and in-page links are kept";
        if (element_name == "ulink" || element_name == "link") {
          became_text = true;
          WriteLinkAsText(element, value);
        }
      }
      if (!why.empty()) {
        Warn(element, why);
        xmlRemoveProp(attribute);
      }
      attribute = following;
    }
    return became_text;
  }

  void Visit(xmlNode* node) {
    for (xmlNode* child = node->children; child != nullptr;) {
      xmlNode* following = child->next;
      if (child->type == XML_PI_NODE && ReadsAFile(child)) {
        const std::string data = child->content ? reinterpret_cast<const char*>(child->content) : "";
        Warn(node, "processing instruction <?" + NameOf(child) + " " + data + "?> dropped: it would read a file");
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      } else if (child->type == XML_ELEMENT_NODE && child->ns != nullptr) {
        // Inline SVG, MathML or XHTML would be copied into the page as they are, scripts and all.
        Warn(node, "embedded <" + NameOf(child) + "> of " + reinterpret_cast<const char*>(child->ns->href) +
                       " dropped: only DocBook is published");
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      } else if (child->type == XML_ELEMENT_NODE) {
        CleanAttributes(child);
        Visit(child);
      }
      child = following;
    }
  }
};

}  // namespace

bool IsSafeLinkTarget(const std::string& url) {
  // As a browser reads it: C0 controls and spaces around, tabs and line breaks anywhere, do not count.
  std::string text;
  for (char c : url) {
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  }
  size_t start = 0, end = text.size();
  while (start < end && static_cast<unsigned char>(text[start]) <= 0x20) ++start;
  while (end > start && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  text = text.substr(start, end - start);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  // "//host" and its backslash forms leave the site for wherever the page was opened from.
  if (text.size() >= 2 && (text[0] == '/' || text[0] == '\\') && (text[1] == '/' || text[1] == '\\')) return false;
  const size_t colon = text.find(':');
  const size_t delimiter = text.find_first_of("/?#\\");
  if (colon == std::string::npos || (delimiter != std::string::npos && delimiter < colon)) return true;
  const std::string scheme = Lower(text.substr(0, colon));
  bool is_scheme = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0]));
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') is_scheme = false;
  }
  if (!is_scheme) return true;  // "a b:c" is a relative path to a browser
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::vector<std::string> RemoveActiveContent(xmlDoc* doc, const std::string& document) {
  Cleaner cleaner{document, {}, 0};
  cleaner.Visit(reinterpret_cast<xmlNode*>(doc));
  if (cleaner.more > 0) {
    cleaner.warnings.push_back(document + ": and " + std::to_string(cleaner.more) + " more taken out");
  }
  return cleaner.warnings;
}

}  // namespace rurirud::publish
