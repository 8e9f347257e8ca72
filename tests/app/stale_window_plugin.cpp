// A window plugin as another build of Rurirud would leave it: its entry
// table has a version that no program has (program tests).
#include "program/window_module.h"

extern "C" __attribute__((visibility("default")))
const rurirud::WindowModuleEntry rurirud_window_module_entry = {0, sizeof(rurirud::AppContext), nullptr};
