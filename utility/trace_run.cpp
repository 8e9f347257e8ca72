#include "trace_run.h"

#include <cstdio>
#include <cstdlib>

#include "dataset_walk.h"
#include "writers.h"

namespace rurirud::utility {
namespace {

[[noreturn]] void TraceFailed() {
  std::fputs("Trace matrix failed.\n", stderr);
  std::exit(1);
}

// Closes one output file; a file that could not be written completely (a
// full disk, for instance) is reported instead of passing for a good matrix.
bool CloseMatrixFile(std::FILE*& file, const char* name) {
  if (file == nullptr) return true;
  bool good = std::ferror(file) == 0;
  good = std::fclose(file) == 0 && good;
  file = nullptr;
  if (!good) std::fprintf(stderr, "Error: Failed to write %s\n", name);
  return good;
}

}  // namespace

bool AnyTraceRequested(const TraceOptions& options) {
  return options.trace_design || options.trace_design_full || options.trace_system || options.trace_implement ||
         options.trace_verify;
}

int DispatchWriters(TraceOptions& options, xmlNode* element) {
  if (options.trace_design && DesignMatrixVisit(options, element) != 0) return 1;
  if (options.trace_design_full && FullDesignMatrixVisit(options, element) != 0) return 1;
  if (options.trace_system && SystemMatrixVisit(options, element) != 0) return 1;
  if (options.trace_implement && ImplementationMatrixVisit(options, element) != 0) return 1;
  if (options.trace_verify && VerificationMatrixVisit(options, element) != 0) return 1;
  return 0;
}

void RunTrace(TraceOptions& options, xmlNode* root) {
  // Every writer creates its file, so a run leaves the same set of files
  // whichever matrices were asked for; a failed open is reported and skipped.
  DesignMatrixOpen(options);
  FullDesignMatrixOpen(options);
  SystemMatrixOpen(options);
  ImplementationMatrixOpen(options);
  VerificationMatrixOpen(options);

  ClearDocumentBlocks(options);
  if (WalkDataset(options, root, DispatchWriters) != 0) TraceFailed();

  DesignMatrixFinish(options);
  FullDesignMatrixFinish(options);
  VerificationMatrixFinish(options);
  SystemMatrixFinish(options);
  ImplementationMatrixFinish(options);

  bool written = CloseMatrixFile(options.design_file, "Rurirud-trace-design.csv");
  written = CloseMatrixFile(options.full_design_file, "Rurirud-trace-design-full.csv") && written;
  written = CloseMatrixFile(options.system_file, "Rurirud-trace-system.csv") && written;
  written = CloseMatrixFile(options.implement_file, "Rurirud-trace-implement.csv") && written;
  written = CloseMatrixFile(options.verify_file, "Rurirud-trace-verify.csv") && written;
  if (!written) std::exit(1);
}

}  // namespace rurirud::utility
