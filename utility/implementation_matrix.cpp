// The implementation matrix has no rows yet: the file is only created, so
// that a run with --trace always leaves the same set of files.
#include <cstdio>

#include "writers.h"

namespace rurirud::utility {

int ImplementationMatrixOpen(TraceOptions& options) {
  options.implement_file = CreateMatrixFile("Rurirud-trace-implement.csv");
  return options.implement_file == nullptr ? 1 : 0;
}

int ImplementationMatrixVisit(TraceOptions&, xmlNode*) { return 0; }

void ImplementationMatrixFinish(TraceOptions&) {}

}  // namespace rurirud::utility
