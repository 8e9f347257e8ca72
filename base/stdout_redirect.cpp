// Pointing standard output at a file for a while.
#include "base/stdout_redirect.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace rurirud {

StdoutRedirect::StdoutRedirect(const std::string& path) {
  std::fflush(stdout);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  saved_ = ::dup(1);
  if (saved_ >= 0) ::dup2(fd, 1);
  ::close(fd);
}

StdoutRedirect::~StdoutRedirect() {
  std::fflush(stdout);
  if (saved_ >= 0) {
    ::dup2(saved_, 1);
    ::close(saved_);
  }
}

}  // namespace rurirud
