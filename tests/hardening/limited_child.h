// Work done in a child process whose files may not grow beyond a size limit:
// RLIMIT_FSIZE with SIGXFSZ ignored, so a write that crosses the limit fails
// with EFBIG the way a write on a full disk fails with ENOSPC.
#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace rurirud::testing {

struct ChildOutcome {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs `body` in the child; its return value is the child's exit status.
ChildOutcome RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body);

// Runs the program `argv` (argv[0] a path) in `directory` under the limit,
// with SIGXFSZ at its default action: the program must ignore it itself.
ChildOutcome RunProgramWithFileSizeLimit(rlim_t limit, const std::vector<std::string>& argv,
                                         const std::string& directory);

}  // namespace rurirud::testing
