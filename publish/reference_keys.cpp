// The labels of trace notes and the documents and numbers they name.
#include "publish/reference_keys.h"

#include <algorithm>

#include "dataset/data_item.h"
#include "docgen/document_set.h"

namespace rurirud::publish {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;

std::string CodeOf(int index, const AppSettings& settings) {
  return settings.do254_mode ? kDocumentKinds[index].do254_code : kDocumentKinds[index].do178b_code;
}

}  // namespace

std::vector<ReferenceKey> ReferenceKeysFor(const AppSettings& settings) {
  std::vector<ReferenceKey> keys;
  if (settings.combine_srd_sdd) {
    // The merged document answers to its own label with the design numbers
    // and to the requirements label with the requirements numbers.
    keys.push_back({DocumentNamesFor(kRequirements, settings).code, kRequirements, kDesign});
    keys.push_back({CodeOf(kRequirements, settings), kRequirements, kRequirements});
    // In DO-254 mode the design document is still written beside the merged one.
    if (DocumentNamesFor(kDesign, settings).written) keys.push_back({CodeOf(kDesign, settings), kDesign, kDesign});
  } else {
    keys.push_back({CodeOf(kRequirements, settings), kRequirements, kRequirements});
    keys.push_back({CodeOf(kDesign, settings), kDesign, kDesign});
  }
  // Every other document answers to its own code with its own numbers.
  for (int index = 0; index < kDocumentCount; ++index) {
    if (index == kRequirements || index == kDesign) continue;
    keys.push_back({CodeOf(index, settings), index, index});
  }
  // Longest first, so that "SRD/SDD" is tried before "SRD"; stable keeps the
  // merged label ahead of the requirements label for the merged document.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ReferenceKey& a, const ReferenceKey& b) { return a.label.size() > b.label.size(); });
  return keys;
}

std::string AnchorId(const std::string& label, const std::string& number) {
  std::string id = label;
  std::replace(id.begin(), id.end(), '/', '-');
  return id + "_" + number;
}

}  // namespace rurirud::publish
