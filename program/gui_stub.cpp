// Stands in for the window code in builds without wxWidgets (the sanitizer
// build): everything up to the window start works, the window itself does not.
#include <cstdio>

#include "startup/gui_start.h"

namespace rurirud {

int RunGui(int, char**, AppContext&) {
  std::fflush(stdout);
  std::fputs("This build of Rurirud has no window: only -h and --batch work here.\n", stderr);
  return 1;
}

}  // namespace rurirud
