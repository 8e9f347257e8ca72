// What a graphic named in a document may be read from: a regular file inside
// the folder it is looked up in. The build's graphic copy and publishing both
// ask this one rule.
#pragma once

#include <string>

namespace rurirud {

enum class GraphicSourceCheck {
  kMissing,           // nothing stands under the name
  kReadable,          // open, a regular file inside its folder
  kNameLeavesFolder,  // an absolute name, or one with a ".." part
  kNotRegularFile,    // a folder, a FIFO, a device ...
  kLinkLeadsOut,      // a symbolic link on the way leads out of the folder
};

// Whether `name` as written in a text leaves whatever folder it is looked up
// in by its own spelling: it is absolute or one of its parts is "..".
bool GraphicNameLeavesFolder(const std::string& name);

// Looks up the graphic file `name` in `folder` ("" for the working folder,
// otherwise ending in "/") and opens it for reading when the rule lets it be
// read: `*fd` is then the descriptor (the caller closes it), -1 otherwise.
// Never waits on a FIFO.
GraphicSourceCheck OpenGraphicSource(const std::string& folder, const std::string& name, int* fd);

// Why a graphic was refused, as the end of a sentence ("its name leads out of its folder").
const char* GraphicRefusalReason(GraphicSourceCheck check);

}  // namespace rurirud
