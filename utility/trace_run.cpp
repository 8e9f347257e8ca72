#include "trace_run.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "dataset_walk.h"
#include "writers.h"

namespace rurirud::utility {
namespace {

// Closes the five files; false when one could not be written completely.
bool CloseAll(TraceOptions& options) {
  bool written = CloseMatrixFile(options.design_file, "Rurirud-trace-design.csv");
  written = CloseMatrixFile(options.full_design_file, "Rurirud-trace-design-full.csv") && written;
  written = CloseMatrixFile(options.system_file, "Rurirud-trace-system.csv") && written;
  written = CloseMatrixFile(options.implement_file, "Rurirud-trace-implement.csv") && written;
  written = CloseMatrixFile(options.verify_file, "Rurirud-trace-verify.csv") && written;
  return written;
}

// A failed run leaves no matrix: what the writers wrote so far is removed.
[[noreturn]] void TraceFailed(TraceOptions& options) {
  std::fputs("Trace matrix failed.\n", stderr);
  for (std::FILE** file : {&options.design_file, &options.full_design_file, &options.system_file,
                           &options.implement_file, &options.verify_file}) {
    if (*file != nullptr) std::fclose(*file);
    *file = nullptr;
  }
  DiscardMatrixFiles();
  std::exit(1);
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
  if (WalkDataset(options, root, DispatchWriters) != 0) TraceFailed(options);

  DesignMatrixFinish(options);
  FullDesignMatrixFinish(options);
  VerificationMatrixFinish(options);
  SystemMatrixFinish(options);
  ImplementationMatrixFinish(options);

  if (!CloseAll(options)) {
    DiscardMatrixFiles();
    std::exit(1);
  }
  if (!PublishMatrixFiles()) std::exit(1);
}

}  // namespace rurirud::utility
