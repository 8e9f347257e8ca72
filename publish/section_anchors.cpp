// Section labels and anchors from the numbers generation gave the items.
#include "publish/section_anchors.h"

#include "docgen/section_numbering.h"
#include "publish/dom.h"

namespace rurirud::publish {

namespace {

// Pairs the sections of a generated DocBook document with the dataset items they came from, and
// writes each item's number into the XML as label and ids. WrittenSections rebuilds the expected
// nesting from the section index alone; AnchorSections then walks that tree and the XML side by
// side, with Walk carrying the document, the keys and the growing report. The pairing goes by
// position, not by title, so the rebuilt tree must follow the writer's rules for membership and
// order.
constexpr int kRequirements = 8;
constexpr int kDesign = 9;

struct Walk {
  const std::vector<WrittenSection>& tree;
  const std::vector<ReferenceKey>& keys;
  int document;
  AnchorReport report;

  // With keys SRD/SDD (design numbers) and SRD (requirements numbers) for the merged file, an item
  // numbered 4.2 and 3.1 gets label "4.2", id SRD-SDD_4.2 and an extra anchor SRD_3.1. An item
  // with only the requirements number 3.1 gets label "SRD 3.1" and id SRD_3.1.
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
      // Cleared even when the first key had no number, so that a number from a later key is shown
      // with its label in front.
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

  void Visit(xmlNode* element, size_t node) {
    std::vector<xmlNode*> sections;
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
      if (IsElement(child, "section")) sections.push_back(child);
    }
    const std::vector<size_t>& children = tree[node].children;
    // Too few sections means the positions cannot be trusted, so this level is left unlabelled and
    // the walk goes no deeper here.
    if (sections.size() < children.size()) {
      report.unmatched += static_cast<int>(children.size());
      return;
    }
    // With five sections and three expected children, first is 2: the two leading ones are the
    // author's.
    const size_t first = sections.size() - children.size();
    for (size_t i = 0; i < children.size(); ++i) {
      Label(sections[first + i], *tree[children[i]].item);
      Visit(sections[first + i], children[i]);
    }
  }
};

}  // namespace

std::vector<WrittenSection> WrittenSections(const DataItem& root, int document, const AppSettings& settings) {
  // The membership rule of the section writer: with the merged document the
  // requirements and the design document take each other's items.
  unsigned mask = 1u << document;
  if (settings.combine_srd_sdd && document == kRequirements) mask |= 1u << kDesign;
  if (settings.combine_srd_sdd && document == kDesign) mask |= 1u << kRequirements;
  const std::vector<SectionIndexEntry> index = BuildSectionIndex(root);
  std::vector<WrittenSection> tree(1);
  // An item whose section is still open at the current index; entries before `end` lie inside it.
  struct Open {
    uint32_t end;
    size_t node;
  };
  std::vector<Open> open;
  for (uint32_t i = 0; i < index.size();) {
    while (!open.empty() && i >= open.back().end) open.pop_back();
    const SectionIndexEntry& entry = index[i];
    if ((entry.documents & mask) == 0) {
      ++i;  // its children stand where it would have stood
      continue;
    }
    // A figure is no section, and its whole subtree is passed over with it.
    if (entry.figure) {
      i = entry.end;
      continue;
    }
    const size_t node = tree.size();
    tree.push_back({entry.item, {}});
    // Parents are held as indexes because push_back may move the nodes. With no section open, the
    // parent is node 0, the article.
    tree[open.empty() ? 0 : open.back().node].children.push_back(node);
    open.push_back({entry.end, node});
    ++i;
  }
  return tree;
}

AnchorReport AnchorSections(xmlDoc* doc, int document, const DataItem& root, const AppSettings& settings,
                            const std::vector<ReferenceKey>& keys) {
  const std::vector<WrittenSection> tree = WrittenSections(root, document, settings);
  Walk walk{tree, keys, document, {}};
  xmlNode* article = xmlDocGetRootElement(doc);
  if (article != nullptr) walk.Visit(article, 0);
  return walk.report;
}

}  // namespace rurirud::publish
