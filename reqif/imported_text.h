// Reading back what an import wrote into an object's item text: its label line and its "Attributes:" line.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace rurirud::reqif {

struct ImportedText {
  std::string_view text;  // the object's own text
  std::string_view type;  // its "Type" attribute (the name of the object's type), "" for none
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  // the others: (name, value), in order
};

// Splits an imported object's item text (without its trace blocks): a
// first line that is "[LABEL]" alone is left out, and the last line
// "Attributes: Type: NAME; NAME: VALUE; NAME: VALUE" gives the type and the
// attributes.
ImportedText SplitImportedText(std::string_view text, std::string_view label);

}  // namespace rurirud::reqif
