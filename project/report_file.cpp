// Writing a report file whole, or not at all.
#include "project/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rurirud::project {

namespace {

std::string Cause(int error) { return std::strerror(error != 0 ? error : EIO); }

bool WriteAll(int fd, const std::string& bytes, int& error) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteReportFile(const std::string& path, const std::string& bytes, std::string& error) {
  // A name of its own, so that no file another run or the user keeps under
  // PATH.tmp is written through or replaced.
  std::string temporary = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + Cause(errno);
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  int cause = 0;
  bool ok = WriteAll(fd, bytes, cause);
  if (::close(fd) != 0 && ok) ok = false, cause = errno;
  if (!ok) {
    ::unlink(temporary.c_str());
    error = "cannot write " + path + ": " + Cause(cause);
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    cause = errno;
    ::unlink(temporary.c_str());
    error = "cannot replace " + path + ": " + Cause(cause);
    return false;
  }
  return true;
}

}  // namespace rurirud::project
