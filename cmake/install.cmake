# `make install` and the Debian package: the four programs in PREFIX/bin, the
# shared core and the window plugin in PREFIX/lib/rurirud (where the programs
# find them relative to themselves), the templates, objective tables and
# publishing stylesheets in PREFIX/share/rurirud (where the programs find
# them from their real file), a man page per program in PREFIX/share/man.
# Test and benchmark programs are not installed. DESTDIR is respected.

set(RURIRUD_INSTALL_LIBDIR lib/rurirud)  # fixed: the programs look for ../lib/rurirud
set(RURIRUD_INSTALL_DATADIR share/rurirud)
set(RURIRUD_PROGRAMS Rurirud Rurirud-project Rurirud-utility Rurirud-lockserver)

install(TARGETS ${RURIRUD_PROGRAMS} RUNTIME DESTINATION bin)
if(TARGET rurirud_window)
  install(TARGETS rurirud_window LIBRARY DESTINATION ${RURIRUD_INSTALL_LIBDIR})
  install(TARGETS rurirud_core_shared LIBRARY DESTINATION ${RURIRUD_INSTALL_LIBDIR})
endif()

# The files the build copies beside the programs, from their sources.
foreach(file .template.xml .template.objectives.tsv .template254.xml .template254.objectives.tsv)
  if(EXISTS ${CMAKE_SOURCE_DIR}/framework/${file})
    install(FILES ${CMAKE_SOURCE_DIR}/framework/${file} DESTINATION ${RURIRUD_INSTALL_DATADIR})
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/framework/do178c DESTINATION ${RURIRUD_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/publish/xsl/ DESTINATION ${RURIRUD_INSTALL_DATADIR}/publish)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/rurirud)

# Man pages, generated from each program's usage text by help2man.
find_program(RURIRUD_HELP2MAN help2man)
if(RURIRUD_HELP2MAN)
  set(man_dir ${CMAKE_BINARY_DIR}/man)
  set(pages)
  foreach(program ${RURIRUD_PROGRAMS})
    if(program STREQUAL "Rurirud")
      set(summary "desktop editor and document generator for DO-178B/C and DO-254 life-cycle data")
      set(help_option -h)
    elseif(program STREQUAL "Rurirud-project")
      set(summary "create, prune, check and publish Rurirud project datasets")
      set(help_option --help)
    elseif(program STREQUAL "Rurirud-utility")
      set(summary "write traceability matrices of a Rurirud dataset as CSV files")
      set(help_option --help)
    else()
      set(summary "lock server that lets one Rurirud at a time edit a dataset")
      set(help_option -h)
    endif()
    add_custom_command(
      OUTPUT ${man_dir}/${program}.1
      COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}/help
      # help2man names the page after the file it runs: a wrapper of the
      # program's name, which drops the line Rurirud prints with its own path.
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DWRAPPER=${man_dir}/help/${program}
              -DDROP_FIRST_LINE=$<STREQUAL:${program},Rurirud>
              -P ${CMAKE_SOURCE_DIR}/cmake/help_wrapper.cmake
      COMMAND ${RURIRUD_HELP2MAN} --no-info --no-discard-stderr --help-option=${help_option}
              --version-string=${PROJECT_VERSION} --name=${summary} --section=1
              --output=${man_dir}/${program}.1 ${man_dir}/help/${program}
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/help_wrapper.cmake
      VERBATIM)
    list(APPEND pages ${man_dir}/${program}.1)
  endforeach()
  add_custom_target(rurirud_man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION share/man/man1)
else()
  message(WARNING "help2man not found (scripts/install-deps.sh installs it): no man pages are installed")
endif()

# `make package`: a Debian package, its Depends found by dpkg-shlibdeps from
# every program and library it holds, the toolkit's through the plugin.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rurirud)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Rurirud developers")
set(CPACK_PACKAGE_CONTACT "Rurirud developers <rurirud@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "life-cycle documents for DO-178B/C and DO-254 projects")
set(CPACK_PACKAGE_DESCRIPTION
    "Rurirud keeps a project's certification knowledge in one dataset file, edits it in a desktop program, prunes it to an assurance level and generates the DO-178B, DO-178C or DO-254 document set as DocBook, with trace notes; Rurirud-project publishes it as HTML and PDF and checks it against the objectives.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared core is the package's own: dpkg-shlibdeps finds it here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib/rurirud)
# What the programs start or read rather than link: sed (Rurirud-utility) and
# the DocBook XSL stylesheets (publish); PDF output and converted figures
# need a Java runtime with FOP, Ghostscript and rsvg-convert.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sed, docbook-xsl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fop, default-jre-headless, ghostscript, librsvg2-bin, docbook-xml")
include(CPack)
