// Links in the traceability notes.
#include "publish/trace_links.h"

#include <cctype>

#include "publish/dom.h"

namespace rurirud::publish {

namespace {

// Finds phrases such as "SRD section 3.1" in the traceability notes of a DocBook tree and turns
// those whose target anchor exists into links. Linker walks the elements down to the notes, takes
// the text directly inside their paragraphs, has FindTraceReferences split it and puts text and
// link nodes in its place. The ids come from AnchorId, the function that also named the anchors,
// so the anchor sets of all target documents must be complete before linking starts.
constexpr char kSectionWord[] = " section ";

// The slash and hyphen count as part of a label, so the "SDD" inside "SRD/SDD" is not taken for a
// label of its own.
bool IsLabelCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-'; }

// The section number at `at`: digits in groups joined by single dots.
size_t NumberLength(const std::string& text, size_t at) {
  size_t end = at;
  while (true) {
    size_t digits = end;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == end) break;
    end = digits;
    // A dot belongs to the number only when a digit follows: in "3.1." the length is 3 and the
    // full stop of the sentence stays outside.
    if (end + 1 < text.size() && text[end] == '.' && std::isdigit(static_cast<unsigned char>(text[end + 1]))) {
      ++end;
      continue;
    }
    break;
  }
  return end - at;
}

// The text is copied raw, with no entity parsing, so an ampersand in it needs no escaping. The
// caller must put the node into a tree or free it.
xmlNode* NewText(xmlDoc* doc, const std::string& text) {
  return xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
}

struct Linker {
  xmlDoc* doc;
  int document;
  const std::vector<ReferenceKey>& keys;
  const std::vector<std::set<std::string>>& anchors;
  const DocumentLinkPrefix& link_prefix;
  TraceLinkReport report;

  // A target in this document gets its bare id as linkend; one in another document gets an
  // address, such as "SVCP.html#" followed by the id. The caller inserts the returned node.
  xmlNode* LinkNode(const ReferenceKey& key, const std::string& id, const std::string& text) {
    xmlNode* link;
    if (key.document == document) {
      link = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("link"), nullptr);
      SetAttribute(link, "linkend", id);
    } else {
      link = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("ulink"), nullptr);
      SetAttribute(link, "url", link_prefix(key.document) + id);
    }
    xmlAddChild(link, NewText(doc, text));
    return link;
  }

  // Replaces the text node by text, links and text. New nodes go in by
  // replacing and after links only, where libxml2 merges no text nodes.
  void LinkText(xmlNode* text_node) {
    // A copy, since the node it comes from is freed below.
    const std::string text = TextOf(text_node);
    const std::vector<TraceReference> references = FindTraceReferences(text, keys);
    std::vector<xmlNode*> pieces;
    size_t done = 0;
    for (const TraceReference& reference : references) {
      const std::string id = AnchorId(reference.key->label, reference.number);
      const std::string shown = text.substr(reference.offset, reference.length);
      const auto& targets = anchors[reference.key->document];
      if (reference.number.empty() || targets.count(id) == 0) {
        // `done` is not moved, so the unresolved phrase stays in the text and goes out with the
        // next plain piece.
        report.unresolved.push_back(shown);
        continue;
      }
      // Skipped when a link starts right where the last one ended, which avoids an empty text
      // node.
      if (reference.offset > done) pieces.push_back(NewText(doc, text.substr(done, reference.offset - done)));
      pieces.push_back(LinkNode(*reference.key, id, shown));
      done = reference.offset + reference.length;
      ++report.linked;
    }
    if (pieces.empty()) return;  // nothing linked: the text stays as it was
    if (done < text.size()) pieces.push_back(NewText(doc, text.substr(done)));
    // xmlReplaceNode only takes the old node out of the tree; freeing it is left to us.
    xmlReplaceNode(text_node, pieces[0]);
    xmlFreeNode(text_node);
    xmlNode* cursor = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i) cursor = xmlAddNextSibling(cursor, pieces[i]);
  }

  void VisitNote(xmlNode* note) {
    for (xmlNode* para = note->children; para != nullptr; para = para->next) {
      if (!IsElement(para, "para")) continue;
      for (xmlNode* child = para->children; child != nullptr;) {
        // Read before LinkText, which may free the child. The new nodes stand before `following`,
        // so they are not visited again.
        xmlNode* following = child->next;
        if (child->type == XML_TEXT_NODE) LinkText(child);
        child = following;
      }
    }
  }

  void Visit(xmlNode* node) {
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      // Nothing below a traceability note is searched for further notes.
      if (IsTraceabilityNote(child)) {
        VisitNote(child);
      } else {
        Visit(child);
      }
    }
  }
};

}  // namespace

std::vector<TraceReference> FindTraceReferences(const std::string& text, const std::vector<ReferenceKey>& keys) {
  std::vector<TraceReference> found;
  // The terminating zero is not counted, which gives 9.
  const size_t word = sizeof kSectionWord - 1;
  for (size_t at = 0; at < text.size();) {
    const ReferenceKey* match = nullptr;
    // A label must begin at a word boundary: "XSRD section 3" names nothing.
    if (at == 0 || !IsLabelCharacter(text[at - 1])) {
      for (const ReferenceKey& key : keys) {
        // The order of the two tests matters: a match of the label proves that the second start
        // lies within the text, and compare throws for a start beyond the end.
        if (text.compare(at, key.label.size(), key.label) == 0 &&
            text.compare(at + key.label.size(), word, kSectionWord) == 0) {
          match = &key;
          break;
        }
      }
    }
    if (match == nullptr) {
      ++at;
      continue;
    }
    const size_t number_at = at + match->label.size() + word;
    const size_t length = NumberLength(text, number_at);
    // For "SRD section 3.1" the length is 3 + 9 + 3 = 15. The key pointer refers into `keys`,
    // which must outlive the result.
    found.push_back({at, match->label.size() + word + length, match, text.substr(number_at, length)});
    at = number_at + length;
  }
  return found;
}

bool IsTraceabilityNote(const xmlNode* note) {
  return IsElement(note, "note") && TextOf(FirstChildElement(const_cast<xmlNode*>(note), "title")) == "Traceability";
}

TraceLinkReport LinkTraceReferences(xmlDoc* doc, int document, const std::vector<ReferenceKey>& keys,
                                    const std::vector<std::set<std::string>>& anchors,
                                    const DocumentLinkPrefix& link_prefix) {
  Linker linker{doc, document, keys, anchors, link_prefix, {}};
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root != nullptr) linker.Visit(root);
  return linker.report;
}

}  // namespace rurirud::publish
