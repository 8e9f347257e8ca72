// `Rurirud-project prune` gives what the core's pruning gives, with the backups of a save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "dataset/prune.h"
#include "tests/project/project_test_util.h"
#include "tests/support/written_bytes.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::FileExists;
using testing::ReadFile;
using testing::RunProject;
using testing::RunResult;
using testing::SourcePath;
using testing::TempDir;

// Checks the prune command against the dataset library: the same file is pruned once in the test
// process and once by the program, and the resulting bytes and item counts must agree. The
// parameterized test prunes in place, twice, and follows the backups from .bak to .bk2. The other
// tests write to a separate output, feed in files that do not load, and try a folder without write
// permission, where the dataset must stay unchanged.
struct Pruned {
  std::string bytes;  // the dataset file format of the pruned tree
  long removed = 0;
  long before = 0;
};

// What the window program's prune command leaves in memory, written out.
Pruned PruneInProcess(const std::string& path, bool do254, int entry) {
  Pruned result;
  RootItem root;
  // On a failed load the result keeps its empty bytes and zero counts. The parameterized test
  // asserts that bytes is not empty before it compares anything.
  if (LoadDataset(path, root.item, do254) != 0) return result;
  // Pruning shrinks this same tree, so the items must be counted before it. The number removed is
  // the difference between the two counts.
  result.before = CountItems(root.item);
  PropagateApplicability(root.item, do254);
  PruneToLevel(&root.item, entry);
  result.removed = result.before - CountItems(root.item);
  result.bytes = testing::WrittenBytes(root.item);
  return result;
}

struct PruneCase {
  const char* name;
  const char* dataset;  // in the source tree
  bool do254;
  const char* level;
  // The number PruneToLevel takes for the level that the program gets as a letter. The two must
  // match in each row, 4 with B, 5 with C and 6 with D, or the test would compare prunings to
  // different levels.
  int entry;
};

const PruneCase kPruneCases[] = {
    {"FuelQuantityB", "examples/fuel-quantity/fuel-quantity.xml", false, "B", 4},
    {"FuelQuantityC", "examples/fuel-quantity/fuel-quantity.xml", false, "C", 5},
    {"FuelQuantityD", "examples/fuel-quantity/fuel-quantity.xml", false, "D", 6},
    {"PumpControllerC", "examples/pump-controller/pump-controller.xml", true, "C", 5},
    {"EverythingB", "tests/docgen/fixtures/everything/dataset.xml", false, "B", 4},
    {"EverythingD", "tests/docgen/fixtures/everything/dataset.xml", false, "D", 6},
    {"FrameworkD", "framework/.template.xml", false, "D", 6},
};

// Test names carry the case's name only.
void PrintTo(const PruneCase& c, std::ostream* out) { *out << c.name; }

class PruneLikeTheWindowProgram : public ::testing::TestWithParam<PruneCase> {};

TEST_P(PruneLikeTheWindowProgram, InPlaceKeepsThePreviousVersionAsBackup) {
  const PruneCase& c = GetParam();
  TempDir dir("project-prune");
  const std::string path = dir.File("dataset.xml");
  testing::CopyFile(SourcePath(c.dataset), path);
  const std::string original = ReadFile(path);
  // This must come before the program runs, because the command replaces the file at path and the
  // expected result would then be taken from data already pruned.
  const Pruned expected = PruneInProcess(path, c.do254, c.entry);
  ASSERT_FALSE(expected.bytes.empty());

  std::vector<std::string> args{"prune", std::string("--level=") + c.level};
  if (c.do254) args.push_back("--DO-254");
  args.push_back(path);
  RunResult r = RunProject(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(path), expected.bytes);
  EXPECT_EQ(ReadFile(path + ".bak"), original);
  EXPECT_FALSE(FileExists(path + ".tmp"));
  // The counts come from the pruning in this process, so the program's report is checked as well
  // as its file. With 12 of 40 items removed, the line would read "removed 12 of 40 items".
  const std::string count_line =
      "removed " + std::to_string(expected.removed) + " of " + std::to_string(expected.before) + " items";
  EXPECT_NE(r.out.find(count_line), std::string::npos) << r.out;

  // Once more: the first result becomes the backup, the original the second one.
  r = RunProject(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(path), expected.bytes) << "pruning twice changes nothing more";
  EXPECT_EQ(ReadFile(path + ".bak"), expected.bytes);
  EXPECT_EQ(ReadFile(path + ".bk2"), original);
}

INSTANTIATE_TEST_SUITE_P(Datasets, PruneLikeTheWindowProgram, ::testing::ValuesIn(kPruneCases),
                         [](const ::testing::TestParamInfo<PruneCase>& info) { return std::string(info.param.name); });

TEST(ProjectPrune, OutputOptionLeavesTheDatasetAlone) {
  TempDir dir("project-prune-output");
  const std::string path = dir.File("fuel.xml");
  testing::CopyFile(SourcePath("examples/fuel-quantity/fuel-quantity.xml"), path);
  const std::string original = ReadFile(path);
  RunResult r = RunProject({"prune", "--level=C", "--output=" + dir.File("fuel-c.xml"), path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(path), original);
  EXPECT_FALSE(FileExists(path + ".bak"));
  // The dataset is still the original at this point, as checked above, so it can be pruned here
  // after the program has run. Entry 5 is level C.
  EXPECT_EQ(ReadFile(dir.File("fuel-c.xml")), PruneInProcess(path, false, 5).bytes);
  // If level C removed nothing, a command that merely copied the dataset could pass the comparison
  // above.
  EXPECT_NE(ReadFile(dir.File("fuel-c.xml")), original) << "level C removes something from the example";
}

TEST(ProjectPrune, ADatasetThatDoesNotLoadIsNamedAndLeftAsItIs) {
  TempDir dir("project-prune-bad");
  const std::string path = dir.File("broken.xml");
  // The closing tag Other does not match the open Item, so the file exists and can be read but
  // does not load. The second run below covers a file that cannot be opened at all.
  const std::string bytes = "<Root HINT=\"\">\n <Item HINT=\"\">text</Other>\n</Root>\n";
  testing::WriteFile(path, bytes);
  RunResult r = RunProject({"prune", "--level=B", path});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot load " + path + ": "), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_FALSE(FileExists(path + ".bak"));
  EXPECT_FALSE(FileExists(path + ".tmp"));
  r = RunProject({"prune", "--level=B", dir.File("missing.xml")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the file cannot be opened"), std::string::npos) << r.err;
}

TEST(ProjectPrune, AnOutputFolderThatCannotBeWrittenFailsAndKeepsTheDataset) {
  TempDir dir("project-prune-readonly");
  const std::string path = dir.File("fuel.xml");
  testing::CopyFile(SourcePath("examples/fuel-quantity/fuel-quantity.xml"), path);
  const std::string original = ReadFile(path);
  const std::string folder = dir.File("locked");
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  ::chmod(path.c_str(), 0644);
  testing::OpenForEveryone(folder);
  // Without privileges the folder's mode 0555 really blocks the new file. The dataset was given
  // mode 0644 so that its own permissions let this process read it, and the expected message is
  // about saving, not loading.
  RunResult r = testing::RunWithoutPrivileges(
      {BinPath("Rurirud-project"), "prune", "--level=D", "--output=" + folder + "/fuel-d.xml", path});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot save " + folder + "/fuel-d.xml"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(folder + "/fuel-d.xml"));
  // With --output the dataset is only a source, so a failed save must leave it as it was.
  EXPECT_EQ(ReadFile(path), original);
}

}  // namespace
}  // namespace rurirud
