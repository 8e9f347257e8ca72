// Rurirud-utility from its command line to the end of the trace run, on an
// arbitrary preprocessed dataset: the first input byte picks one of a table
// of command lines (every matrix, each option family), the rest is the XML
// the sed step would have written. The run's steps are the program's own;
// only the ends of the process on a failed walk are replaced by returns.
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "command_line.h"
#include "dataset_walk.h"
#include "fuzz/support/fuzz_files.h"
#include "patterns.h"
#include "trace_options.h"
#include "trace_run.h"
#include "writers.h"

using namespace rurirud::utility;

namespace {

const std::vector<std::vector<const char*>> kCommandLines = {
    {"--trace", "--verify-section-range=^[0-9]"},
    {"--trace", "--combine-srd-sdd", "--sortable=2", "--verify-section-range=."},
    {"--trace", "--DO-254", "--sortable=3", "--display", "--verify-section-range=."},
    {"--trace-design", "--trace-design-full", "--high-section-range=^3\\.", "--low-section-range=^4\\.2$"},
    {"--trace-system", "--system-section-range=^[0-9]+$", "--delimiter-system=;"},
    {"--trace-verify", "--verify-section-range=."},
    {"--trace", "--regex-case-insensitive", "--verify-section-range=.", "--system-section-range=."},
    {"--trace-design", "--trace-implement", "--regex-basic", "--regex-case-insensitive", "--delimiter-system="},
};

void SilenceXmlErrors(void*, const char*, ...) {}

// The trace run of RunTrace, with a failed walk ending this input instead of the process.
void TraceRun(TraceOptions& options, xmlNode* root) {
  DesignMatrixOpen(options);
  FullDesignMatrixOpen(options);
  SystemMatrixOpen(options);
  ImplementationMatrixOpen(options);
  VerificationMatrixOpen(options);
  ClearDocumentBlocks(options);
  if (WalkDataset(options, root, DispatchWriters) == 0) {
    DesignMatrixFinish(options);
    FullDesignMatrixFinish(options);
    VerificationMatrixFinish(options);
    SystemMatrixFinish(options);
    ImplementationMatrixFinish(options);
  }
  for (std::FILE** file : {&options.design_file, &options.full_design_file, &options.system_file,
                           &options.implement_file, &options.verify_file}) {
    if (*file != nullptr) std::fclose(*file);
    *file = nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The matrices are written into the working directory; the display goes to standard output.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  if (::chdir(rurirud::fuzz::ScratchDir().c_str()) != 0) std::abort();
  xmlSetGenericErrorFunc(nullptr, SilenceXmlErrors);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The record is large and plain; one zeroed copy per input, as the program allocates it.
  static std::unique_ptr<TraceOptions> record = std::make_unique<TraceOptions>();
  TraceOptions& options = *record;
  std::memset(&options, 0, sizeof options);

  std::vector<const char*> argv = {"Rurirud-utility", "--no-sed"};
  const auto& line = kCommandLines[data[0] % kCommandLines.size()];
  argv.insert(argv.end(), line.begin(), line.end());
  argv.push_back("dataset.xml");
  ParseCommandLine(options, static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
  CompilePatterns(options);

  xmlDocPtr document = xmlReadMemory(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1),
                                     "Rurirud-utility.xml", nullptr, XML_PARSE_NONET);
  if (document != nullptr) {
    xmlNode* root = xmlDocGetRootElement(document);
    if (options.display) {
      ClearDocumentBlocks(options);
      WalkDataset(options, root, DisplayElement);
    }
    if (AnyTraceRequested(options)) TraceRun(options, root);
    xmlFreeDoc(document);
  }
  FreePatterns(options);
  return 0;
}
