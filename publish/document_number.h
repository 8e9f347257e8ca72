// The document number and the revision that a document's release information is made of.
#pragma once

#include <string>

namespace rurirud::publish {

struct DocumentRelease {
  std::string number;    // "FQ200-SRD-001"; empty without an identifier
  std::string revision;  // "Issue B"
};

// Splits the release information the front matter builds (the shared
// version with the document's identifier appended, "Issue B, document
// FQ200-" and "SRD-001") into the document number (the word the identifier
// is appended to, "FQ200-SRD-001") and the revision (what the version says
// before its first comma, or before the number when it has none, "Issue B").
DocumentRelease SplitRelease(const std::string& version, const std::string& identifier);

}  // namespace rurirud::publish
