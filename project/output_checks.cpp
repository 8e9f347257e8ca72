// Refusing a command whose output would be written over one of its inputs.
#include "project/output_checks.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

#include "project/command_line.h"

namespace rurirud::project {

namespace {

constexpr int kOutputIsInput = 2;

// The file a name stands for; false when there is none.
bool Identify(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

// A safe save follows a link at its path and keeps its other names beside the file it leads to.
std::string SavedFile(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

}  // namespace

std::vector<NamedFile> SafeSaveOutputs(const std::string& role, const std::string& path) {
  const std::string saved = SavedFile(path);
  return {{role, path},
          {"the temporary file of " + role, saved + ".tmp"},
          {"the oldest backup of " + role, saved + ".bk2"}};
}

int RefuseOutputOverInput(const Subcommand& command, const std::vector<NamedFile>& outputs,
                          const std::vector<NamedFile>& inputs) {
  for (const NamedFile& output : outputs) {
    struct stat written;
    if (!Identify(output.path, written)) continue;
    for (const NamedFile& input : inputs) {
      struct stat read;
      if (!Identify(input.path, read) || read.st_dev != written.st_dev || read.st_ino != written.st_ino) continue;
      Failure(command, output.role + " " + output.path + " is the same file as " + input.role + " " + input.path +
                           "; nothing was written");
      return kOutputIsInput;
    }
  }
  return 0;
}

}  // namespace rurirud::project
