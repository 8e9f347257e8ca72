// The window module's entry point, which the executable looks up by name
// once it has loaded the module (window_loader.cpp).
#include "startup/gui_start.h"

extern "C" __attribute__((visibility("default"))) int rurirud_window_run(int argc, char** argv,
                                                                         rurirud::AppContext& context) {
  return rurirud::RunGui(argc, argv, context);
}
