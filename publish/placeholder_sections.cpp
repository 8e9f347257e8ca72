// Leaving the placeholder sections out of a review copy, and the links to them with them.
#include "publish/placeholder_sections.h"

#include <algorithm>
#include <vector>

#include "docgen/section_ids.h"
#include "objectives/compliance.h"
#include "publish/dom.h"

namespace rurirud::publish {

namespace {

// libxml2 takes its strings as unsigned xmlChar; the bytes pass through unchanged, so the text
// must already be UTF-8.
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Puts `item` and its ancestors into `marked`, stopping at the first one
// already there (its ancestors are too): every item is marked once.
void MarkWithAncestors(const DataItem* item, std::unordered_set<const DataItem*>& marked) {
  for (; item != nullptr && marked.insert(item).second; item = item->parent) {
  }
}

// Only direct children are looked at. A Figure whose Filename is absent or empty shows nothing, so
// it does not keep the sections above it in the copy.
bool ShowsFigure(const DataItem& item) {
  if (item.type != "Figure") return false;
  for (const DataItem* c = item.child; c != nullptr; c = c->next) {
    if (c->type == "Filename" && !c->text.empty()) return true;
  }
  return false;
}

// The items above a figure that shows a graphic; iterative, since depth comes from files.
std::unordered_set<const DataItem*> ItemsHoldingFigures(const DataItem& root) {
  std::unordered_set<const DataItem*> holding;
  std::vector<const DataItem*> stack{&root};
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    // Marking starts at the parent: the set answers whether something below an item shows a
    // graphic, and the figure itself is not entered for its own sake.
    if (ShowsFigure(*item)) MarkWithAncestors(item->parent, holding);
    for (const DataItem* c = item->child; c != nullptr; c = c->next) stack.push_back(c);
  }
  return holding;
}

// Gives the label of the first numbering that uses the same numbers as the anchor: label "SRD" and
// number "1.1" make "SRD section 1.1". Without such a numbering the bare number is the reference.
std::string ShownReference(const std::vector<ShownNumbering>& shown, const SectionAnchor& anchor) {
  for (const ShownNumbering& numbering : shown) {
    if (numbering.numbers == anchor.numbers) return numbering.label + " section " + anchor.number;
  }
  return anchor.number;
}

// Takes the left-out sections of one document out of `written`, recording their ids.
void TakeFromDocument(WrittenDocument& written, const std::unordered_set<const DataItem*>& holding_figures,
                      const AppSettings& settings, LeftOutSections& left_out) {
  // Filled completely before any section is judged, because text deep down keeps everything above
  // it. If 1 and 1.1 are placeholders and 1.1.1 has text, all three are marked and stay, while a
  // placeholder 1.2 with nothing below it goes.
  std::unordered_set<const DataItem*> holding_text;
  for (const WrittenSection& section : written.sections) {
    if (!IsPlaceholderText(section.item->text)) MarkWithAncestors(section.item, holding_text);
  }
  const std::vector<ShownNumbering> shown = ShownNumberings(written.document, settings);
  LeftOutSections::Document* document = nullptr;
  auto leaves_out = [&](const WrittenSection& section) {
    // A section without an id stays, since LeaveOutSections finds sections in the DocBook by their
    // ids alone.
    if (section.id.empty() || holding_text.count(section.item) != 0 || holding_figures.count(section.item) != 0) {
      return false;
    }
    // The entry is made at the first section left out, so a document that loses none has no entry
    // at all; callers test for that with find.
    if (document == nullptr) document = &left_out.documents[written.file_code];
    ++document->sections;
    for (const SectionAnchor& anchor : AnchorsOf(*section.item, shown, written.sgml)) {
      if (anchor.id.empty()) continue;
      // An item can carry several anchors, and a link may use whichever it likes, so each id is
      // recorded. If an id comes twice, emplace keeps the first reference.
      document->ids.emplace(anchor.id, ShownReference(shown, anchor));
      left_out.hrefs.insert(written.file_code + kSectionLinkEnding + anchor.id);
    }
    return true;
  };
  // remove_if applies the predicate exactly once to each section, so the count is right, and the
  // captures by reference let copies of the lambda share one `document`.
  written.sections.erase(std::remove_if(written.sections.begin(), written.sections.end(), leaves_out),
                         written.sections.end());
}

// The next node after `node` in document order, not entering `node`'s
// children when `enter` is false; null at the end.
xmlNode* NextNode(xmlNode* node, bool enter) {
  if (enter && node->children != nullptr) return node->children;
  while (node != nullptr && node->next == nullptr) node = node->parent;
  return node != nullptr ? node->next : nullptr;
}

// Puts the children of `node` in its place.
void Unwrap(xmlNode* node) {
  // Each child goes directly before `node`, so children a, b end up as a, b. libxml2 may merge a
  // text child into the text beside it and free it, so `child` must not be used after the
  // insertion.
  while (node->children != nullptr) {
    xmlNode* child = node->children;
    xmlUnlinkNode(child);
    xmlAddPrevSibling(node, child);
  }
  xmlUnlinkNode(node);
  xmlFreeNode(node);
}

bool HasSection(const xmlNode* parent) {
  for (const xmlNode* c = parent->children; c != nullptr; c = c->next) {
    if (IsElement(c, "section")) return true;
  }
  return false;
}

// A paragraph before the first section, so that the document read alone says why its numbers skip.
void SayWhatIsLeftOut(xmlNode* article, int count) {
  // The sections must already be removed from `article` here, as the first wording is chosen when
  // no section is left among its direct children.
  const std::string text =
      !HasSection(article)
          ? std::string(
                "Every section of this document is still a placeholder (TBD): this review copy leaves them out.")
          : "This review copy leaves out " + std::to_string(count) +
                (count == 1 ? " section whose text is" : " sections whose text is") +
                " still a placeholder (TBD); the others keep their numbers.";
  xmlNode* para = xmlNewDocNode(article->doc, nullptr, X("para"), nullptr);
  xmlNodeAddContent(para, X(text.c_str()));
  // Passes over white space, comments and articleinfo to the first other element. An article with
  // no such element gets the paragraph at its end.
  xmlNode* first = article->children;
  while (first != nullptr && (first->type != XML_ELEMENT_NODE || IsElement(first, "articleinfo"))) first = first->next;
  if (first == nullptr) {
    xmlAddChild(article, para);
  } else {
    xmlAddPrevSibling(first, para);
  }
}

}  // namespace

LeftOutSections TakePlaceholderSections(GenerationReport& report, const DataItem& root, const AppSettings& settings) {
  LeftOutSections left_out;
  // Worked out once for the whole dataset and shared by the documents, whereas the text marks are
  // made anew for each one.
  const std::unordered_set<const DataItem*> holding_figures = ItemsHoldingFigures(root);
  for (WrittenDocument& written : report.documents) TakeFromDocument(written, holding_figures, settings, left_out);
  return left_out;
}

int LeaveOutSections(xmlDoc* doc, const std::string& file_code, const LeftOutSections& left_out) {
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr) return 0;
  // Gives `own` an empty map to refer to when this document loses no section. The walk is still
  // needed then, for its links into other documents.
  static const std::unordered_map<std::string, std::string> kNone;
  const auto found = left_out.documents.find(file_code);
  const std::unordered_map<std::string, std::string>& own =
      found == left_out.documents.end() ? kNone : found->second.ids;
  // Nodes are only collected during the walk and changed afterwards, since freeing one on the way
  // would cut the path to the next.
  std::vector<xmlNode*> sections, links, references;
  for (xmlNode* node = root; node != nullptr;) {
    bool enter = node->type == XML_ELEMENT_NODE;
    if (IsElement(node, "section") && own.count(AttributeOf(node, "id")) != 0) {
      sections.push_back(node);
      // The inside of a section to be removed is not walked: links collected there would be freed
      // with the section and then used again below.
      enter = false;
    } else if (IsElement(node, "link") && own.count(AttributeOf(node, "linkend")) != 0) {
      links.push_back(node);
    } else if (IsElement(node, "ulink") && AttributeOf(node, "role") == kSectionLinkRole &&
               left_out.hrefs.count(AttributeOf(node, "url")) != 0) {
      links.push_back(node);
    } else if (IsElement(node, "xref") && own.count(AttributeOf(node, "linkend")) != 0) {
      references.push_back(node);
    }
    node = NextNode(node, enter);
    // After the last node inside the root, the walk climbs out to whatever follows it, such as a
    // trailing comment, and ends there.
    if (node == root->next) break;
  }
  for (xmlNode* section : sections) {
    xmlUnlinkNode(section);
    xmlFreeNode(section);
  }
  for (xmlNode* link : links) Unwrap(link);
  for (xmlNode* reference : references) {
    // An xref has no text of its own, so the recorded reference stands in for it. It is inserted
    // first, while the xref still marks the place.
    xmlAddPrevSibling(reference, xmlNewDocText(doc, X(own.at(AttributeOf(reference, "linkend")).c_str())));
    xmlUnlinkNode(reference);
    xmlFreeNode(reference);
  }
  // `found` is valid here, because without an entry `own` is empty and no section is collected.
  // The recorded count is used, not sections.size(): with 2 and 2.1 inside it both left out, only
  // the outer one is collected, but the count is 2.
  if (!sections.empty()) SayWhatIsLeftOut(root, found->second.sections);
  return static_cast<int>(links.size() + references.size());
}

}  // namespace rurirud::publish
