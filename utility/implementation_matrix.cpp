// The implementation matrix has no rows yet: the file is only created, so
// that a run with --trace always leaves the same set of files.
#include <cstdio>

#include "writers.h"

namespace rurirud::utility {

int ImplementationMatrixOpen(TraceOptions& options) {
  options.implement_file = std::fopen("Rurirud-trace-implement.csv", "w");
  if (options.implement_file == nullptr) {
    std::fputs("Error: Cannot create Rurirud-trace-implement.csv\n", stderr);
    return 1;
  }
  return 0;
}

int ImplementationMatrixVisit(TraceOptions&, xmlNode*) { return 0; }

void ImplementationMatrixFinish(TraceOptions&) {}

}  // namespace rurirud::utility
