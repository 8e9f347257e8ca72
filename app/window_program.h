// The window program's start, without the toolkit's headers: the window
// plugin's entry table (program/window_entry.cpp) leads here.
#pragma once

#include "startup/app_context.h"

namespace rurirud {

// Runs the toolkit's start and event loop over `context`; returns the
// process exit status.
int RunWindowProgram(int argc, char** argv, AppContext& context);

}  // namespace rurirud
