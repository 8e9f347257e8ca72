// Pointing standard output at a file for a while: the dataset reader and
// generation print progress lines that a caller may want elsewhere.
#pragma once

#include <string>

namespace rurirud {

// Standard output goes to `path` (created or emptied; "/dev/null" to drop
// it) for as long as this lives, and back where it was after. Where the file
// cannot be opened, standard output stays as it is.
class StdoutRedirect {
 public:
  explicit StdoutRedirect(const std::string& path);
  ~StdoutRedirect();
  StdoutRedirect(const StdoutRedirect&) = delete;
  StdoutRedirect& operator=(const StdoutRedirect&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace rurirud
