// The window program's start, entered once the command line has been handled.
#pragma once

#include "startup/app_context.h"

namespace rurirud {

// Runs the GUI start and the event loop; returns the process exit status.
int RunGui(int argc, char** argv, AppContext& context);

}  // namespace rurirud
