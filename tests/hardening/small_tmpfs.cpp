/*
 * Mounts a tmpfs for the lifetime of one object and can fill it up; a failed mount is recorded,
 * not thrown, so callers check mounted() first.
 */
#include "tests/hardening/small_tmpfs.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rurirud::testing {

SmallTmpfs::SmallTmpfs(const std::string& path, size_t bytes) : path_(path) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    why_not_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
  }
}

SmallTmpfs::~SmallTmpfs() {
  // A lazy detach succeeds even while files on it are open.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

void SmallTmpfs::FillUp(const std::string& name) const {
  std::FILE* f = std::fopen((path_ + "/" + name).c_str(), "wb");
  if (f == nullptr) return;
  // Unbuffered, so a lack of room shows in the call that meets it.
  std::setvbuf(f, nullptr, _IONBF, 0);
  const std::vector<char> block(4096, 'f');
  // A short count ends the loop.
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
  }
  // The last partial block: byte by byte up to the very end.
  while (std::fputc('f', f) != EOF) {
  }
  std::fclose(f);
}

}  // namespace rurirud::testing
