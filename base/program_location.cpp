// Finding the running program's folder and the folder of its files.
#include "base/program_location.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace rurirud {

namespace {

// Every layout holds the DO-178B framework template in its data folder.
const char kMarkerFile[] = ".template.xml";
const char kInstalledDataFolder[] = "../share/rurirud";

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string RealProgramDirectory() {
  // realpath() with a null buffer allocates the result with malloc, so the deleter has to be
  // std::free.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath("/proc/self/exe", nullptr), &std::free);
  if (!real) return std::string();
  const std::string path(real.get());
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // A program directly under the root has its slash at 0, where substr would give the empty string
  // that means an unknown folder.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ProgramDataDirectoryFor(const std::string& program_directory) {
  const std::string beside = program_directory.empty() ? std::string(".") : program_directory;
  // Joined and normalized as text, without reading the disk: "/opt/bin" gives
  // "/opt/share/rurirud", and an unknown folder, taken as ".", gives "../share/rurirud".
  const std::string installed = (std::filesystem::path(beside) / kInstalledDataFolder).lexically_normal().string();
  // Tested first, so that templates beside the program win even where an installed data folder
  // exists too.
  if (IsRegularFile(beside + "/" + kMarkerFile)) return beside;
  if (IsDirectory(installed)) return installed;
  return beside;
}

std::string ProgramDataDirectory() { return ProgramDataDirectoryFor(RealProgramDirectory()); }

}  // namespace rurirud
