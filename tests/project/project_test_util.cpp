// Helpers shared by the Rurirud-project tests.
#include "tests/project/project_test_util.h"

#include <cstdio>
#include <cstdlib>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "tests/support/written_bytes.h"

namespace rurirud::testing {

// Connects the tests with the program and with the dataset code. RunProject puts the program's
// path before the arguments and leaves the run to RunProgram. LoadedTreeBytes reads a file and
// writes its tree again, so files that differ only in layout can be compared by content.
RunResult RunProject(const std::vector<std::string>& args, const std::string& directory, int timeout_s) {
  std::vector<std::string> argv{BinPath("Rurirud-project")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, directory, "", true, timeout_s);
}

std::string LoadedTreeBytes(const std::string& path, bool do254_mode) {
  RootItem root;
  if (LoadDataset(path, root.item, do254_mode) != 0) return "";
  return WrittenBytes(root.item);
}

std::string SourcePath(const std::string& relative) { return std::string(RURIRUD_SOURCE_DIR) + "/" + relative; }

void CopyFile(const std::string& from, const std::string& to) { WriteFile(to, ReadFile(from)); }

}  // namespace rurirud::testing
