// The window module's bytes, carried in the executable; the build names the
// module file in RURIRUD_WINDOW_MODULE (see program/CMakeLists.txt).
__asm__(
    ".pushsection .rodata.rurirud_window_module,\"a\",@progbits\n"
    ".balign 64\n"
    ".globl rurirud_window_module_begin\n"
    ".hidden rurirud_window_module_begin\n"
    "rurirud_window_module_begin:\n"
    ".incbin \"" RURIRUD_WINDOW_MODULE
    "\"\n"
    ".globl rurirud_window_module_end\n"
    ".hidden rurirud_window_module_end\n"
    "rurirud_window_module_end:\n"
    ".popsection\n");
