// The window plugin's entry table, the only name the program looks up in it
// (program/window_loader.cpp).
#include "app/window_program.h"
#include "program/window_module.h"

extern "C" __attribute__((visibility("default"))) const rurirud::WindowModuleEntry rurirud_window_module_entry = {
    rurirud::kWindowModuleVersion, sizeof(rurirud::AppContext), &rurirud::RunWindowProgram};
