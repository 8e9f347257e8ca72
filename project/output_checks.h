// Refusing a command whose output would be written over one of its inputs.
#pragma once

#include <string>
#include <vector>

#include "project/subcommand.h"

namespace rurirud::project {

// A file a command reads or writes, with the words that name its part:
// {"the dataset", "p.xml"}, {"the --csv file", "m.csv"}.
struct NamedFile {
  std::string role;
  std::string path;
};

// The names a safe save of `path` replaces or drops: the file, its
// temporary file and its oldest backup.
std::vector<NamedFile> SafeSaveOutputs(const std::string& role, const std::string& path);

// When an output is the same file as an input (one device and inode, links
// followed, so a symbolic or hard link to the input counts), prints an error
// naming both and gives 2; otherwise 0. An output that does not exist yet
// is no input.
int RefuseOutputOverInput(const Subcommand& command, const std::vector<NamedFile>& outputs,
                          const std::vector<NamedFile>& inputs);

}  // namespace rurirud::project
