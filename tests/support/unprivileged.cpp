// Running a program as an unprivileged user.
#include "tests/support/unprivileged.h"

#include <unistd.h>

#include <filesystem>

namespace rurirud::testing {

RunResult RunWithoutPrivileges(std::vector<std::string> argv, const std::string& directory, int timeout_s) {
  if (::geteuid() == 0) {
    // The prefix makes setpriv argv[0], and "--" ends its options so that the program's own are
    // left alone. Supplementary groups are cleared because they could still grant access.
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  }
  return RunProgram(argv, directory, "", true, timeout_s);
}

void OpenForEveryone(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path top = fs::path(RURIRUD_TEST_TMP).parent_path();
  // Each parent needs the execute bit, or the path below it cannot be reached. The walk stops
  // after changing top, or at the root directory if top is not met.
  for (fs::path p = fs::absolute(path); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add, ec);
    if (p == top) break;
  }
}

}  // namespace rurirud::testing
