// Telling a dataset's standard from its front-matter identifiers.
#include "baseline/standard.h"

#include <string>
#include <vector>

namespace rurirud {

namespace {

// Tells a standard by counting votes. DetectStandard walks the front-matter group, cuts the
// identifier suffix off each matching type and looks the remaining code up in kDocumentKinds, once
// for hardware and once for software. The two counts, and then the root's type, decide the result,
// which StandardsComparable can weigh against another.
const std::string kIdentifierSuffix = "_Identifier";

// Codes whose identifiers only one family of frameworks writes: the two
// families share none of them except index 9's "DD" attribute.
bool IsHardwareCode(const std::string& code) {
  for (const DocumentKind& kind : kDocumentKinds) {
    // A code that stands in both columns of a row votes for neither side.
    if (code == kind.do254_code && code != kind.do178b_code) return true;
  }
  return false;
}

bool IsSoftwareCode(const std::string& code) {
  for (const DocumentKind& kind : kDocumentKinds) {
    if (code == kind.do178b_code && code != kind.do254_code) return true;
  }
  return false;
}

}  // namespace

const char* StandardName(Standard standard) {
  switch (standard) {
    case Standard::Do178b:
      return "DO-178B";
    case Standard::Do178c:
      return "DO-178C";
    case Standard::Do254:
      return "DO-254";
    case Standard::Unknown:
      break;
  }
  return "unknown";
}

Standard DetectStandard(const DataItem& root) {
  int hardware = 0;
  int software = 0;
  // The identifiers stand in the front-matter group.
  std::vector<const DataItem*> stack;
  for (const DataItem* top = root.child; top != nullptr; top = top->next) {
    if (top->type == "Project_Overall_Information" && top->child != nullptr) stack.push_back(top->child);
  }
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (item->next != nullptr) stack.push_back(item->next);
    if (item->child != nullptr) stack.push_back(item->child);
    const std::string& type = item->type;
    // The length test comes first: on a shorter type the subtraction below would wrap around.
    // PHAC_Identifier has 15 characters, 11 of them the suffix, which leaves PHAC.
    if (type.size() <= kIdentifierSuffix.size() ||
        type.compare(type.size() - kIdentifierSuffix.size(), kIdentifierSuffix.size(), kIdentifierSuffix) != 0) {
      continue;
    }
    const std::string code = type.substr(0, type.size() - kIdentifierSuffix.size());
    if (IsHardwareCode(code)) ++hardware;
    if (IsSoftwareCode(code)) ++software;
  }
  // Hardware must win outright; a tie, zero to zero included, falls through to the root's type and
  // then to the software count.
  if (hardware > software) return Standard::Do254;
  if (root.type.find("DO-178C") != std::string::npos) return Standard::Do178c;
  return software > 0 ? Standard::Do178b : Standard::Unknown;
}

bool StandardsComparable(Standard a, Standard b) { return a == Standard::Unknown || b == Standard::Unknown || a == b; }

}  // namespace rurirud
