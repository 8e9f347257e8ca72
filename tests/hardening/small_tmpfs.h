// A small memory file system mounted for one test, where the sandbox allows
// mounting (root in its own mount namespace); a true "disk full" (ENOSPC).
#pragma once

#include <cstddef>
#include <string>

namespace rurirud::testing {

class SmallTmpfs {
 public:
  // Mounts a tmpfs of `bytes` on the directory `path`, which must exist.
  SmallTmpfs(const std::string& path, size_t bytes);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }
  // Writes a file of zero bytes that grows until the file system is full.
  void FillUp(const std::string& name) const;

 private:
  std::string path_;
  bool mounted_ = false;
  std::string why_not_;
};

}  // namespace rurirud::testing
