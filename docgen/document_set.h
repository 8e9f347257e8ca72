// The document set of each mode: codes, titles and file names.
#pragma once

#include <string>

#include "interfaces/settings.h"

namespace rurirud {

struct DocumentNames {
  std::string code;            // shown in the titleabbrev
  std::string file_code;       // names the output file
  std::string identifier_key;  // + "_Identifier" is the type of the identifier item
  std::string title;
  bool written = true;  // false for the SDD when merged into SRD-SDD
};

DocumentNames DocumentNamesFor(int index, const AppSettings& settings);

// The items document `index` writes: bit j set, it writes those that carry
// flag j. The merged requirements and design document takes the design
// document's items, and in DO-254 mode the design document, still written
// beside it, takes the requirements document's.
unsigned DocumentMembers(int index, const AppSettings& settings);

// "sgml" or "xml".
const char* DocumentExtension(const AppSettings& settings);

}  // namespace rurirud
