// The matrix files of a run: each is written under a temporary name beside
// its own and takes that name only when the whole run has succeeded, so a
// failed run leaves no matrix behind and the matrices of an earlier run as
// they were.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "writers.h"

namespace rurirud::utility {
namespace {

const char kTemporarySuffix[] = ".tmp";

// The names of the files this run created, in the order of creation. Fixed
// storage: there are five writers, each creates its file once.
const char* g_created[8];
int g_created_count = 0;

// "<name>.tmp" in `buffer`; the matrix names are short fixed literals.
const char* TemporaryName(const char* name, char (&buffer)[128]) {
  std::snprintf(buffer, sizeof buffer, "%s%s", name, kTemporarySuffix);
  return buffer;
}

}  // namespace

std::FILE* CreateMatrixFile(const char* name) {
  // The file could never take its name over a directory: that fails here,
  // at the open step, as creating the file itself would.
  struct stat existing;
  char temporary[128];
  std::FILE* file = nullptr;
  if (stat(name, &existing) != 0 || !S_ISDIR(existing.st_mode)) {
    file = std::fopen(TemporaryName(name, temporary), "w");
  }
  if (file == nullptr) {
    std::fprintf(stderr, "Error: Cannot create %s\n", name);
    return nullptr;
  }
  if (g_created_count < static_cast<int>(sizeof g_created / sizeof g_created[0])) g_created[g_created_count++] = name;
  return file;
}

bool CloseMatrixFile(std::FILE*& file, const char* name) {
  if (file == nullptr) return true;
  bool good = std::ferror(file) == 0;
  good = std::fclose(file) == 0 && good;
  file = nullptr;
  if (!good) std::fprintf(stderr, "Error: Failed to write %s\n", name);
  return good;
}

bool PublishMatrixFiles() {
  bool published = true;
  char temporary[128];
  for (int i = 0; i < g_created_count; ++i) {
    if (std::rename(TemporaryName(g_created[i], temporary), g_created[i]) != 0) {
      std::fprintf(stderr, "Error: Cannot replace %s: %s\n", g_created[i], std::strerror(errno));
      std::remove(temporary);
      published = false;
    }
  }
  g_created_count = 0;
  return published;
}

void DiscardMatrixFiles() {
  char temporary[128];
  for (int i = 0; i < g_created_count; ++i) std::remove(TemporaryName(g_created[i], temporary));
  g_created_count = 0;
}

}  // namespace rurirud::utility
