#include "dataset_file.h"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>

#include "preprocess.h"

namespace rurirud::utility {
namespace {

// The nesting the parser allows by default.
constexpr int kMaxElementNesting = 256;

// Whether elements below `root` nest deeper than `limit`; walks without recursion.
bool DeeperThan(xmlNode* root, int limit) {
  int depth = 0;
  for (xmlNode* node = root; node != nullptr;) {
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      if (++depth > limit) return true;
      node = node->children;
      continue;
    }
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node == nullptr || node->type == XML_DOCUMENT_NODE) return false;
      --depth;
    }
    if (node != nullptr) node = node->next;
  }
  return false;
}

}  // namespace

xmlDocPtr ParseDatasetFile() {
  LIBXML_TEST_VERSION
  // Texts of any size, as Rurirud builds them; entities stay unexpanded and
  // nothing is fetched from the network.
  xmlDocPtr document = xmlReadFile(kPreprocessedFile, nullptr, XML_PARSE_HUGE | XML_PARSE_NONET);
  // The option for huge texts also lifts the parser's nesting limit, which
  // keeps the walk's recursion and the listing's indentation small: it is
  // checked here instead.
  if (document != nullptr && DeeperThan(xmlDocGetRootElement(document), kMaxElementNesting)) {
    xmlFreeDoc(document);
    document = nullptr;
  }
  if (document == nullptr) {
    std::printf("Error: Failed to parse input XML\n");
    std::exit(1);
  }
  return document;
}

}  // namespace rurirud::utility
