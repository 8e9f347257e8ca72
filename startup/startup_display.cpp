/*
 * Looks up two environment variables and counts one that is set but empty as missing, so an empty
 * DISPLAY alone yields false.
 */
#include "startup/startup_display.h"

#include <cstdlib>
#include <initializer_list>

namespace rurirud {

// Visible to other files through the extern declaration in the header; a const without one would
// be local to this file.
const char kNoDisplayLine[] =
    "Rurirud cannot open its window: no display is set (DISPLAY). Without one, only -h and --batch work.\n";

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace rurirud
