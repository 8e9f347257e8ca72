// Writing a dataset's documents, and the ReqIF trees imported into it, as one ReqIF file.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"

namespace rurirud::reqif {

struct ExportOptions {
  std::vector<int> documents;  // document indexes; empty: every document that has sections
  bool do254 = false;          // the document codes of DO-254
  std::string title;           // the header's title
  std::string creation_time;   // the header's CREATION-TIME (xsd:dateTime)
  std::string last_change;     // the LAST-CHANGE of every element (xsd:dateTime)
};

struct ExportSummary {
  long objects = 0;
  long relations = 0;
  long spec_trees = 0;
};

// Writes `root`'s documents to the file `path`: one tree per
// document, its hierarchy following the document's sections; one
// SPEC-OBJECT per item, of a type per kind (heading, high-level, low-level,
// derived and system requirement, test case, other); a SPEC-RELATION per
// trace link ("traces to", or "verifies" from a test item). The
// Trees and objects imported from ReqIF go out again under their
// own identifiers. Identifiers depend only on what they name: an item with
// a label is "R-" and its label, an imported one keeps its identifier,
// another is named after its titles' path from the root. Numbers the
// sections of `root`. Gives false with `error` naming the file and the cause.
bool WriteReqif(DataItem& root, const ExportOptions& options, const std::string& path, ExportSummary& summary,
                std::string& error);

}  // namespace rurirud::reqif
