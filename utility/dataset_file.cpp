#include "dataset_file.h"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>

#include "preprocess.h"

namespace rurirud::utility {

xmlDocPtr ParseDatasetFile() {
  LIBXML_TEST_VERSION
  xmlDocPtr document = xmlReadFile(kPreprocessedFile, nullptr, 0);
  if (document == nullptr) {
    std::printf("Error: Failed to parse input XML\n");
    std::exit(1);
  }
  return document;
}

}  // namespace rurirud::utility
