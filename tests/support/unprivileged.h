// Running a program where file permissions apply to it, also when the tests run as root.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud::testing {

// Runs `argv` as the unprivileged user nobody when the tests run as root
// (through setpriv), so that a read-only folder refuses it; otherwise as it is.
RunResult RunWithoutPrivileges(std::vector<std::string> argv, const std::string& directory = ".", int timeout_s = 600);

// Makes `path` and its parents up to the build tree readable and enterable
// by that user.
void OpenForEveryone(const std::string& path);

}  // namespace rurirud::testing
