# Writes WRAPPER, a shell script that runs PROGRAM with its arguments; with
# DROP_FIRST_LINE the first line of its output (Rurirud prints the path it was
# started by before anything else) is left out. Run with cmake -P.
if(DROP_FIRST_LINE)
  set(filter " | sed 1d")
else()
  set(filter "")
endif()
file(WRITE ${WRAPPER} "#!/bin/sh\n\"${PROGRAM}\" \"$@\"${filter}\n")
file(CHMOD ${WRAPPER} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
