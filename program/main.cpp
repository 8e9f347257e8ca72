// Rurirud's entry point. The command line, the usage text and batch mode are
// handled here with the core alone; only a window start reaches the toolkit.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "startup/app_context.h"
#include "startup/cmdline.h"
#include "startup/gui_start.h"
#include "startup/startup_batch.h"
#include "startup/startup_display.h"

namespace {

int Run(int argc, char** argv, rurirud::AppContext& context) {
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");

  rurirud::StartDecision decision = rurirud::ReadCommandLine(words, context, std::cout, std::cerr);
  switch (decision.mode) {
    case rurirud::StartMode::Exit:
      return decision.exit_status;
    case rurirud::StartMode::Batch:
      return rurirud::RunBatch(context, std::cerr);
    case rurirud::StartMode::Gui:
      break;
  }
  if (!rurirud::DisplayNamed()) {
    std::cout.flush();
    std::cerr << rurirud::kNoDisplayLine;
    return 1;
  }
  return rurirud::RunGui(argc, argv, context);
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit must fail the write (EFBIG) and take the normal error
  // path, which keeps the last good files and the unsaved edits, instead of
  // ending the process.
  ::signal(SIGXFSZ, SIG_IGN);
  rurirud::AppContext context;
  const int status = Run(argc, argv, context);
  // The process ends now: its trees go with it instead of item by item.
  rurirud::LeaveSubtreeToExit(context.dataset.root.item);
  rurirud::LeaveSubtreeToExit(context.framework.root.item);
  return status;
}
