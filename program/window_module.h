// The entry table through which Rurirud enters its window plugin
// (lib/rurirud/rurirud-window.so): the one name the program looks up in the
// plugin, and a version that both sides must agree on before any of the
// table is used.
#pragma once

#include <cstddef>

#include "startup/app_context.h"

namespace rurirud {

// Raised whenever the table or anything it passes (AppContext) changes.
constexpr unsigned kWindowModuleVersion = 1;

struct WindowModuleEntry {
  unsigned version;          // kWindowModuleVersion of the plugin's build
  std::size_t context_size;  // sizeof(AppContext) in the plugin's build
  // Runs the window program; returns the process exit status.
  int (*run)(int argc, char** argv, AppContext& context);
};

// The plugin's file, relative to the folder that holds the program.
constexpr char kWindowModuleFile[] = "../lib/rurirud/rurirud-window.so";
// The name of the table in the plugin (below).
constexpr char kWindowModuleEntryName[] = "rurirud_window_module_entry";

}  // namespace rurirud

extern "C" const rurirud::WindowModuleEntry rurirud_window_module_entry;
