// Section links between documents, from the pages' form to the PDF files' form.
#include "publish/trace_links.h"

#include "docgen/section_ids.h"
#include "publish/dom.h"

namespace rurirud::publish {

namespace {

constexpr char kPdfEnding[] = ".pdf#dest=";

// The next node after `node` in document order, not entering `node`'s
// children when `enter` is false; null at the end.
xmlNode* NextNode(xmlNode* node, bool enter) {
  if (enter && node->children != nullptr) return node->children;
  while (node != nullptr && node->next == nullptr) node = node->parent;
  return node != nullptr ? node->next : nullptr;
}

}  // namespace

int PointSectionLinksAtPdf(xmlDoc* doc, const std::set<std::string>& file_codes) {
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr) return 0;
  const std::string ending = kSectionLinkEnding;
  int changed = 0;
  for (xmlNode* node = root; node != nullptr; node = NextNode(node, node->type == XML_ELEMENT_NODE)) {
    if (node == root->next) break;
    if (!IsElement(node, "ulink") || AttributeOf(node, "role") != kSectionLinkRole) continue;
    const std::string url = AttributeOf(node, "url");
    const size_t at = url.find(ending);
    if (at == std::string::npos || file_codes.count(url.substr(0, at)) == 0) continue;
    SetAttribute(node, "url", url.substr(0, at) + kPdfEnding + url.substr(at + ending.size()));
    ++changed;
  }
  return changed;
}

}  // namespace rurirud::publish
