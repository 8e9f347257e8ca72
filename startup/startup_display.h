// Whether a window can be opened at all, checked before the toolkit starts:
// the toolkit's own failure report needs the display that is missing.
#pragma once

namespace rurirud {

// True when the environment names a display (X11 or Wayland).
bool DisplayNamed();

// The line printed to standard error when no display is named.
extern const char kNoDisplayLine[];

}  // namespace rurirud
