// Section labels and anchors from the numbers generation gave the items.
#include "publish/section_anchors.h"

#include <cctype>

#include "docgen/section_numbering.h"
#include "publish/dom.h"
#include "publish/text_utf8.h"

namespace rurirud::publish {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;

// Letters and digits only: the title test must not trip over how
// generation spells special characters.
std::string Skeleton(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80)) out += c;
  }
  return out;
}

struct Walk {
  const std::vector<const DataItem*>& items;
  const std::vector<ReferenceKey>& keys;
  int document;
  size_t next = 0;
  AnchorReport report;

  void Label(xmlNode* section, const DataItem& item) {
    std::vector<std::string> ids;
    std::string label;
    bool primary = true;  // the document's first key: its numbers show bare
    for (const ReferenceKey& key : keys) {
      if (key.document != document) continue;
      const std::string& number = item.section_numbers[key.number_index];
      if (!number.empty()) {
        if (label.empty()) label = primary ? number : key.label + " " + number;
        ids.push_back(AnchorId(key.label, number));
      }
      primary = false;
    }
    if (!label.empty()) SetAttribute(section, "label", label);
    xmlNode* title = FirstChildElement(section, "title");
    for (size_t i = 0; i < ids.size(); ++i) {
      report.anchors.insert(ids[i]);
      if (i == 0) {
        SetAttribute(section, "id", ids[i]);
        continue;
      }
      xmlNode* anchor = xmlNewDocNode(section->doc, nullptr, reinterpret_cast<const xmlChar*>("anchor"), nullptr);
      SetAttribute(anchor, "id", ids[i]);
      if (title != nullptr) {
        xmlAddNextSibling(title, anchor);
      } else {
        xmlAddChild(section, anchor);
      }
    }
    ++report.sections;
  }

  // Generated sections are children of the article or of generated sections.
  void Visit(xmlNode* parent) {
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
      if (!IsElement(child, "section")) continue;
      if (next >= items.size()) return;
      const DataItem& item = *items[next];
      if (Skeleton(TextOf(FirstChildElement(child, "title"))) != Skeleton(ToUtf8(item.title))) continue;
      ++next;
      Label(child, item);
      Visit(child);
    }
  }
};

}  // namespace

std::vector<const DataItem*> WrittenSections(const DataItem& root, int document, const AppSettings& settings) {
  // The membership rule of the section writer: with the merged document the
  // requirements and the design document take each other's items.
  unsigned mask = 1u << document;
  if (settings.combine_srd_sdd && document == kRequirements) mask |= 1u << kDesign;
  if (settings.combine_srd_sdd && document == kDesign) mask |= 1u << kRequirements;
  const std::vector<SectionIndexEntry> index = BuildSectionIndex(root);
  std::vector<const DataItem*> written;
  for (uint32_t i = 0; i < index.size();) {
    const SectionIndexEntry& entry = index[i];
    if ((entry.documents & mask) == 0) {
      ++i;
      continue;
    }
    if (entry.figure) {
      i = entry.end;
      continue;
    }
    written.push_back(entry.item);
    ++i;
  }
  return written;
}

AnchorReport AnchorSections(xmlDoc* doc, int document, const DataItem& root, const AppSettings& settings,
                            const std::vector<ReferenceKey>& keys) {
  const std::vector<const DataItem*> items = WrittenSections(root, document, settings);
  Walk walk{items, keys, document, 0, {}};
  xmlNode* article = xmlDocGetRootElement(doc);
  if (article != nullptr) walk.Visit(article);
  walk.report.unmatched = static_cast<int>(items.size() - walk.next);
  return walk.report;
}

}  // namespace rurirud::publish
