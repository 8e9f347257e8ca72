# The folders each library is built from, defined once for the main build and
# for the fuzz and soak projects: a new source file in one of these folders is
# picked up by every build without another edit.

# rurirud_core: everything that needs no window. Never sees a wx include path.
set(RURIRUD_CORE_FOLDERS base dataset trace docgen lock interfaces startup objectives check)

# rurirud_editor_rules: the editor's window-free rules.
set(RURIRUD_EDITOR_RULES_FOLDERS editor/rules)

# rurirud_baseline: comparing two baselines of a dataset.
set(RURIRUD_BASELINE_FOLDERS baseline)

# rurirud_reqif: ReqIF import and export (libzip for .reqifz archives).
set(RURIRUD_REQIF_FOLDERS reqif)

# rurirud_publish: the document set as a linked HTML site and as PDF.
set(RURIRUD_PUBLISH_FOLDERS publish)

# rurirud_gui: the window code over the core and the editor rules.
set(RURIRUD_GUI_FOLDERS dialogs editor app)

# rurirud_folder_sources(OUT ROOT FOLDER...): the .cpp files of the folders under ROOT.
function(rurirud_folder_sources out_var root)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
