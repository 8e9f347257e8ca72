// Reading a published site back for the tests.
#include "tests/publish/site_reader.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace rurirud::testing {

namespace {

// A missing attribute and an empty one both give "", so callers that must tell them apart ask
// HasAttribute first. libxml2 hands out a copy that has to be released with xmlFree.
std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool HasAttribute(xmlNode* node, const char* name) {
  return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// Takes in the text of all descendants, so a link or heading with inner markup still gives its
// whole text.
std::string Text(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

std::string Name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// Compares whole words of the class list: "section" is found in "section first" but not in
// "subsection".
bool HasClass(xmlNode* node, const std::string& name) {
  std::istringstream classes(Attribute(node, "class"));
  std::string word;
  while (classes >> word) {
    if (word == name) return true;
  }
  return false;
}

// Searches depth first in document order and returns null if there is no h1 to h6.
xmlNode* FirstHeading(xmlNode* node) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = Name(child);
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return child;
    // Nested sections are not entered, otherwise a section without a heading of its own would be
    // given that of its first subsection.
    if (HasClass(child, "section")) continue;
    if (xmlNode* found = FirstHeading(child)) return found;
  }
  return nullptr;
}

// Where the walk is: inside a note, in which section, in which paragraph.
struct WalkPlace {
  bool in_note = false;
  std::string section;
  std::string paragraph;
};

void Walk(xmlNode* node, const WalkPlace& place, SitePage& page) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = Name(child);
    WalkPlace inner = place;
    if (name == "div" && HasClass(child, "section") && HasAttribute(child, "id")) {
      inner.section = Attribute(child, "id");
    }
    if (name == "p") inner.paragraph = Text(child);
    if (HasAttribute(child, "id")) {
      page.anchors.insert(Attribute(child, "id"));
      page.section_of[Attribute(child, "id")] = inner.section;
    }
    if (name == "a" && HasAttribute(child, "name")) {
      page.anchors.insert(Attribute(child, "name"));
      page.section_of[Attribute(child, "name")] = inner.section;
    }
    if (name == "a" && HasAttribute(child, "href"))
      page.links.push_back({Attribute(child, "href"), Text(child), place.in_note, inner.section, inner.paragraph});
    if ((name == "img" || name == "script" || name == "iframe") && HasAttribute(child, "src")) {
      page.sources.push_back(Attribute(child, "src"));
    }
    if (name == "link" && HasAttribute(child, "href")) page.sources.push_back(Attribute(child, "href"));
    if (name == "div" && HasClass(child, "section") && HasAttribute(child, "id")) {
      xmlNode* heading = FirstHeading(child);
      // The stylesheets put a no-break space after the label.
      std::string text = heading ? Text(heading) : "";
      for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at)) {
        text.replace(at, 2, " ");
      }
      page.sections.push_back({Attribute(child, "id"), text});
    }
    inner.in_note = place.in_note || (name == "div" && HasClass(child, "note"));
    Walk(child, inner, page);
  }
}

}  // namespace

std::map<std::string, SitePage> ReadSite(const std::string& folder) {
  std::map<std::string, SitePage> site;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    htmlDocPtr doc =
        htmlReadFile(entry.path().c_str(), "UTF-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (doc == nullptr) continue;
    SitePage page;
    Walk(xmlDocGetRootElement(doc), WalkPlace{}, page);
    xmlFreeDoc(doc);
    site[entry.path().filename().string()] = std::move(page);
  }
  return site;
}

// A line "SRD=3.1 DD=4.2 CRC=..." adds 3.1 under SRD and 4.2 under DD. A file that can't be opened
// gives an empty map.
std::map<std::string, std::set<std::string>> ReadSectionLog(const std::string& path) {
  std::map<std::string, std::set<std::string>> numbers;
  std::ifstream in(path);
  std::string line;
  const std::regex field("([A-Z]+)=([0-9.]+) ");
  while (std::getline(in, line)) {
    // Cut before the checksum, since one made up of digits would match the field pattern too. A
    // line without "CRC=" is read whole.
    const std::string fields = line.substr(0, line.find("CRC="));
    for (std::sregex_iterator it(fields.begin(), fields.end(), field), end; it != end; ++it) {
      numbers[(*it)[1]].insert((*it)[2]);
    }
  }
  return numbers;
}

std::vector<std::string> DocbookTraceReferences(const std::string& docbook_path) {
  std::ifstream in(docbook_path);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  std::vector<std::string> references;
  // The dot doesn't match a line break, so a note is found only if it stands on one line; the lazy
  // match ends it at the first closing tag.
  const std::regex note("<note><title>Traceability</title>(.*?)</note>");
  // The label may not follow a letter, digit, slash or hyphen, so it is never picked up from the
  // middle of a longer name. The number ends in digits: "SRD section 3.1." gives "SRD section
  // 3.1".
  const std::regex reference("(?:^|[^A-Za-z0-9/-])((?:[A-Z]+/)?[A-Z]+ section [0-9]+(?:\\.[0-9]+)*)");
  for (std::sregex_iterator it(text.begin(), text.end(), note), end; it != end; ++it) {
    // A named copy, because the inner iterator keeps pointing into the string while it runs.
    const std::string body = (*it)[1];
    for (std::sregex_iterator r(body.begin(), body.end(), reference), rend; r != rend; ++r) {
      references.push_back((*r)[1]);
    }
  }
  return references;
}

}  // namespace rurirud::testing
