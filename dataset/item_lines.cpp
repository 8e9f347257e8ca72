// One pass over the file's bytes: tags from "<" to ">", line feeds counted on the way.
#include "dataset/item_lines.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

namespace rurirud {

namespace {

// Follows the scan across the blocks of the file.
struct TagScan {
  // These fields outlive one Scan call, so a tag cut by the end of a block goes on in the next
  // block.
  long line = 1;
  bool in_tag = false;
  bool tag_begun = false;  // the first byte after "<" has been seen
  long tag_line = 0;

  void Scan(const char* at, const char* end, std::vector<long>& lines) {
    while (at < end) {
      if (!in_tag) {
        const char* open = static_cast<const char*>(::memchr(at, '<', static_cast<size_t>(end - at)));
        const char* stop = open ? open : end;
        // Counted before tag_line is taken, so a tag gets the line of its "<": with "a\n\n<b>" at
        // the start of the file, line goes from 1 to 3.
        line += std::count(at, stop, '\n');
        if (!open) return;
        in_tag = true;
        tag_begun = false;
        tag_line = line;
        at = open + 1;
        continue;
      }
      // Tested here and not at the "<", since that may be the last byte of a block and its
      // successor the first of the next.
      if (!tag_begun) {
        tag_begun = true;
        if (*at != '/') lines.push_back(tag_line);
      }
      const char* close = static_cast<const char*>(::memchr(at, '>', static_cast<size_t>(end - at)));
      const char* stop = close ? close : end;
      line += std::count(at, stop, '\n');
      if (!close) return;
      in_tag = false;
      at = close + 1;
    }
  }
};

}  // namespace

// When a read fails part way, `lines` keeps the entries of the blocks scanned before it.
bool ItemStartLines(const std::string& path, std::vector<long>& lines, std::string& error) {
  lines.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot be read: " + ::strerror(errno);
    return false;
  }
  std::vector<char> block(1 << 20);
  TagScan scan;
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    // A signal interrupted the read before it delivered bytes, so it is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = path + ": cannot be read: " + ::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    scan.Scan(block.data(), block.data() + got, lines);
  }
  ::close(fd);
  return true;
}

}  // namespace rurirud
