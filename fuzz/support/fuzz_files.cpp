/*
 * Gives fuzz targets a lazily created temporary directory and whole-file byte I/O, aborting when a
 * directory or file cannot be created or opened.
 */
#include "fuzz/support/fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace rurirud::fuzz {
namespace {

struct Scratch {
  std::string dir;
  Scratch() {
    std::string base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/rurirud-fuzz-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace

const std::string& ScratchDir() {
  // Destroyed on normal exit only; abort skips the destructor and leaves the directory behind.
  static Scratch scratch;
  return scratch.dir;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // With size 0 data is never read; fclose is checked because buffered bytes may fail only when
  // flushed.
  if (f == nullptr || (size != 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

std::string ReadBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  std::string bytes;
  char buffer[65536];
  // Appending by count keeps zero bytes.
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

}  // namespace rurirud::fuzz
