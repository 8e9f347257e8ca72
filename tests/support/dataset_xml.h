// Editing a dataset file's text in tests, where a fixture needs an example with some items taken out.
#pragma once

#include <string>

namespace rurirud::testing {

// The dataset file's text without its leaf items of `type` (each from its start tag to its end tag and line end).
std::string WithoutItemsOfType(std::string xml, const std::string& type);

}  // namespace rurirud::testing
