#include "dataset_file.h"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>

#include "preprocess.h"

namespace rurirud::utility {

xmlDocPtr ParseDatasetFile() {
  LIBXML_TEST_VERSION
  // Texts of any size, as Rurirud builds them; entities stay unexpanded and
  // nothing is fetched from the network.
  xmlDocPtr document = xmlReadFile(kPreprocessedFile, nullptr, XML_PARSE_HUGE | XML_PARSE_NONET);
  if (document == nullptr) {
    std::printf("Error: Failed to parse input XML\n");
    std::exit(1);
  }
  return document;
}

}  // namespace rurirud::utility
