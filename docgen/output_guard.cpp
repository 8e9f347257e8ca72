// Writes that stay inside the output folder, reads of regular files only.
#include "docgen/output_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dataset/data_item.h"

namespace rurirud {

// Reuses a plain file in place, or unlinks whatever else holds the name and creates a new one.
// O_NOFOLLOW guards only the last path component, so links among the folders before it are left to
// PassesThroughLink.
int OpenOutputWithoutLinks(const std::string& path) {
  // There is no O_TRUNC, because emptying must wait until fstat shows a regular file with a single
  // name. O_NONBLOCK makes a FIFO without a reader fail with ENXIO instead of hanging.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
      if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
      }
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    ::close(fd);
  } else if (errno != ELOOP && errno != ENXIO && errno != EWOULDBLOCK) {
    // Other errors, such as a missing folder, return before the unlink.
    return -1;
  }
  // Whatever stands under the name now is replaced, never written through.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  // O_EXCL fails if something took the name again after the unlink.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool IsOutputName(const std::string& name) {
  for (const char* file : {"Sections.xml", "Sections.log", "Sections.xml.tmp", "Sections.xml.bak", "Sections.xml.bk2",
                           "Sections.xml.tmp.bak", "Sections.xml.tmp.bk2"}) {
    if (name == file) return true;
  }
  for (const char* extension : {".sgml", ".xml"}) {
    for (const DocumentKind& kind : kDocumentKinds) {
      if (name == std::string(kind.do178b_code) + extension || name == std::string(kind.do254_code) + extension) {
        return true;
      }
    }
    for (const char* merged : {"SRD-SDD", "HRD-HDRD"}) {
      if (name == std::string(merged) + extension) return true;
    }
  }
  return false;
}

bool PassesThroughLink(const std::string& directory, const std::string& name) {
  // For "a/b/c.png" this tests "a" and "a/b", not the file itself; a folder that lstat cannot find
  // counts as no link.
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    struct stat st;
    if (::lstat((directory + name.substr(0, slash)).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
  }
  return false;
}

}  // namespace rurirud
