// What a PDF's title page and metadata say beyond the front matter: the
// document number and revision, and the baseline of the dataset published.
#pragma once

#include <string>

namespace rurirud::publish {

struct DocumentRelease {
  std::string number;    // "FQ200-SRD-001"; empty without an identifier
  std::string revision;  // "Issue B"
};

// The front matter appends the document's identifier to the shared version
// ("Issue B, document FQ200-" + "SRD-001"): the number is the last word so
// built, the revision what the version says before it, up to a comma.
DocumentRelease SplitRelease(const std::string& version, const std::string& identifier);

// "CRC-32 0x1234ABCD" of the dataset file's bytes; "" when it cannot be read.
std::string DatasetBaseline(const std::string& dataset_path);

}  // namespace rurirud::publish
