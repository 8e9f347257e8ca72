// The one way the warnings about a place in a text are given.
#include "docgen/warning_place.h"

#include <cstdio>

namespace rurirud {

void WarnAt(const WarningPlace& where, const std::string& what) {
  if (where.silent()) return;
  const std::string place = where.Name("a text");
  std::printf("Warning: %s: %s\n", place.c_str(), what.c_str());
}

}  // namespace rurirud
