// What keeps a build's writes inside its output folder: no output is written
// through a link, no graphic takes the name of an output. (What a graphic may
// be read from is docgen/graphic_source.h.)
#pragma once

#include <string>

namespace rurirud {

// Opens `path` for writing, emptied, without following a link: a symbolic
// link, a FIFO, a device or a file with further hard links found there is
// replaced by a new regular file. Gives the descriptor, or -1 with errno set.
int OpenOutputWithoutLinks(const std::string& path);

// Whether `name` (relative to the output folder) is one the build writes
// itself: a document of either mode, Sections.xml with its backups and
// temporaries, or Sections.log.
bool IsOutputName(const std::string& name);

// Whether a folder on the way from `directory` (ending in "/") to
// `directory` + `name` is a symbolic link.
bool PassesThroughLink(const std::string& directory, const std::string& name);

}  // namespace rurirud
