// The standards a dataset can be made for, each with its framework template.
#include "dataset/standards.h"

#include <cctype>

namespace rurirud {

const std::vector<Standard>& Standards() {
  static const std::vector<Standard> standards{
      {"DO-178B", ".template.xml", false},
      {"DO-254", ".template254.xml", true},
      {"DO-178C", "do178c/.template.xml", false},
  };
  return standards;
}

const Standard* FindStandard(const std::string& name) {
  for (const Standard& standard : Standards()) {
    const std::string known = standard.name;
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) {
      same = same && std::toupper(static_cast<unsigned char>(name[i])) == known[i];
    }
    if (same) return &standard;
  }
  return nullptr;
}

}  // namespace rurirud
