// Editing a dataset file's text in tests: taking out the leaf items of one type.
#include "tests/support/dataset_xml.h"

namespace rurirud::testing {

std::string WithoutItemsOfType(std::string xml, const std::string& type) {
  const std::string attribute = " TYPE=\"" + type + "\"";
  for (size_t at = xml.find(attribute); at != std::string::npos; at = xml.find(attribute, at)) {
    const size_t open = xml.rfind('<', at);
    const std::string close = "</" + xml.substr(open + 1, at - open - 1) + ">\n";
    const size_t end = xml.find(close, at);
    if (end == std::string::npos) break;
    xml.erase(open, end + close.size() - open);
    at = open;
  }
  return xml;
}

}  // namespace rurirud::testing
