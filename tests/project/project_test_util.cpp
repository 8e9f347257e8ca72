// Helpers shared by the Rurirud-project tests.
#include "tests/project/project_test_util.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"

namespace rurirud::testing {

RunResult RunProject(const std::vector<std::string>& args, const std::string& directory, int timeout_s) {
  std::vector<std::string> argv{BinPath("Rurirud-project")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, directory, "", true, timeout_s);
}

std::string LoadedTreeBytes(const std::string& path, bool do254_mode) {
  RootItem root;
  if (LoadDataset(path, root.item, do254_mode) != 0) return "";
  char* data = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&data, &size);
  WriteItems(0, file, &root.item);
  std::fclose(file);
  std::string bytes(data, size);
  std::free(data);
  return bytes;
}

std::string SourcePath(const std::string& relative) { return std::string(RURIRUD_SOURCE_DIR) + "/" + relative; }

void CopyFile(const std::string& from, const std::string& to) { WriteFile(to, ReadFile(from)); }

RunResult RunWithoutPrivileges(std::vector<std::string> argv, const std::string& directory, int timeout_s) {
  if (::geteuid() == 0) {
    argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  }
  return RunProgram(argv, directory, "", true, timeout_s);
}

void OpenForEveryone(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path top = fs::path(RURIRUD_TEST_TMP).parent_path();
  for (fs::path p = fs::absolute(path); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add, ec);
    if (p == top) break;
  }
}

}  // namespace rurirud::testing
