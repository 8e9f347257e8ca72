// Rurirud-utility: reads a project dataset and writes traceability matrices
// as CSV files into the current directory.
#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "dataset_file.h"
#include "dataset_walk.h"
#include "patterns.h"
#include "preprocess.h"
#include "trace_options.h"
#include "trace_run.h"

using namespace rurirud::utility;

namespace {

// The run's one working record, zeroed, allocated once. A plain pointer, not
// an owning object: error paths end the process from deep inside with exit(),
// and the record must stay intact (and reachable) until the very end.
TraceOptions* g_options = nullptr;
xmlDocPtr g_document = nullptr;

}  // namespace

int main(int argc, char** argv) {
  WriteBanner();
  g_options = new TraceOptions();
  TraceOptions& options = *g_options;

  ParseCommandLine(options, argc, argv);
  if (!options.no_sed) PreprocessDataset(options);
  g_document = ParseDatasetFile();
  CompilePatterns(options);
  xmlNode* root = xmlDocGetRootElement(g_document);

  if (options.display) {
    ClearDocumentBlocks(options);
    if (WalkDataset(options, root, DisplayElement) != 0) {
      std::fputs("XML display failed.\n", stderr);
      std::exit(1);
    }
  }
  if (AnyTraceRequested(options)) RunTrace(options, root);

  FreePatterns(options);
  xmlFreeDoc(g_document);
  g_document = nullptr;
  xmlCleanupParser();
  delete g_options;
  g_options = nullptr;
  return 0;
}
