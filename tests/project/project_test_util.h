// Helpers shared by the Rurirud-project tests.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/support/unprivileged.h"

namespace rurirud::testing {

// Runs build/bin/Rurirud-project with `args` in `directory`.
RunResult RunProject(const std::vector<std::string>& args, const std::string& directory = ".", int timeout_s = 600);

// The dataset file format of what `path` loads to (the reader's view of the
// file), or "" when it does not load.
std::string LoadedTreeBytes(const std::string& path, bool do254_mode);

// A source file of the repository.
std::string SourcePath(const std::string& relative);

// Copies the file `from` to `to`.
void CopyFile(const std::string& from, const std::string& to);

}  // namespace rurirud::testing
