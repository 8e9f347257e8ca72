// `Rurirud-project new --DO-178C`: the dataset and, beside it, the framework
// that `Rurirud -p=DIR` then edits and builds it with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/project/project_test_util.h"
#include "tests/support/docbook_validation.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::FileExists;
using testing::LoadedTreeBytes;
using testing::ReadFile;
using testing::RunProject;
using testing::RunResult;
using testing::TempDir;

// Follows a DO-178C dataset from creation to use: the new command puts the dataset and its
// framework in one folder, then Rurirud builds documents from there and the status command counts
// objectives. Other tests cover what the folder may already hold: the same framework is shared,
// while a different one stops the command before a dataset appears. The last tests check a missing
// folder and options that exclude each other. The two paths below are relative to the program's
// folder and serve as the reference for the copies.
const std::string kFramework = "do178c/.template.xml";
const std::string kObjectives = "do178c/.template.objectives.tsv";

// The names in `directory` that end in `ending`.
std::vector<std::string> NamesEndingIn(const std::string& directory, const std::string& ending) {
  std::vector<std::string> names;
  for (const std::string& name : testing::NamesIn(directory)) {
    // The size test comes first so that the subtraction cannot wrap around for a short name. For
    // "brake.documents" and ".documents" the sizes are 15 and 10, so the comparison starts at
    // position 5. A name equal to the ending itself is left out.
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

TEST(ProjectNewDo178c, CreatesTheDatasetWithTheFrameworkBesideItAndRurirudBuildsItFromThere) {
  TempDir dir("project-new-do178c");
  const std::string target = dir.File("brake.xml");
  RunResult r = RunProject({"new", "--DO-178C", target});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string expected = LoadedTreeBytes(BinPath(kFramework), false);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFile(target), expected);
  // The framework must be a byte-for-byte copy, unlike the dataset above, which is the loaded tree
  // written again. Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
  EXPECT_TRUE(ReadFile(dir.File(".template.xml")) == ReadFile(BinPath(kFramework)));
  // The objectives file is compared only if the program has one beside its framework, so the test
  // also runs without it.
  if (FileExists(BinPath(kObjectives))) {
    EXPECT_TRUE(ReadFile(dir.File(".template.objectives.tsv")) == ReadFile(BinPath(kObjectives)));
  }
  EXPECT_TRUE(NamesEndingIn(dir.path(), ".tmp").empty());

  // -p= makes the dataset's folder the program folder: the framework found there is DO-178C's.
  RunResult build = testing::RunProgram({BinPath("Rurirud"), "-l=0", "-p=" + dir.path(), "--batch", target});
  ASSERT_EQ(build.status, 0) << build.out << build.err;
  EXPECT_NE(build.err.find("Success!"), std::string::npos);
  const std::vector<std::string> outputs = NamesEndingIn(dir.path(), ".documents");
  // This has to be an ASSERT, because outputs[0] is used below and would be out of range for an
  // empty list.
  ASSERT_EQ(outputs.size(), 1u);
  int validated = 0;
  EXPECT_EQ(testing::ValidateDocbookDirectory(dir.File(outputs[0]), &validated), "");
  // The count shows that documents were really validated. An empty error text alone could also
  // come from a directory with nothing to check.
  EXPECT_EQ(validated, 14);
  EXPECT_NE(ReadFile(dir.File(outputs[0] + "/SCI.sgml")).find("<title>Parameter Data Item File</title>"),
            std::string::npos);
}

TEST(ProjectNewDo178c, StatusReportsTheDo178cObjectivesUnlessAnotherStandardIsNamed) {
  TempDir dir("project-new-do178c-status");
  ASSERT_EQ(RunProject({"new", "--DO-178C", dir.File("brake.xml")}).status, 0);
  RunResult found = RunProject({"status", "--level=A", "brake.xml"}, dir.path());
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_NE(found.out.find("(DO-178C) at level A:\n  71 objectives apply, 30 with independence"), std::string::npos)
      << found.out;
  // The same dataset and level are used again, so only the named standard can account for 66
  // objectives instead of 71.
  RunResult named = RunProject({"status", "--level=A", "--standard=DO-178B", "brake.xml"}, dir.path());
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find("(DO-178B) at level A:\n  66 objectives apply"), std::string::npos) << named.out;
}

TEST(ProjectNewDo178c, ASecondDatasetSharesTheFrameworkAlreadyThere) {
  TempDir dir("project-new-do178c-second");
  ASSERT_EQ(RunProject({"new", "--DO-178C", dir.File("one.xml")}).status, 0);
  // The folder already holds .template.xml from the first run. The command has to accept it
  // because its content is the same; the next test covers a different content.
  RunResult r = RunProject({"new", "--DO-178C", "two.xml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("two.xml")), ReadFile(dir.File("one.xml")));
  EXPECT_TRUE(ReadFile(dir.File(".template.xml")) == ReadFile(BinPath(kFramework)));
}

TEST(ProjectNewDo178c, AFolderWithAnotherFrameworkGetsNoDataset) {
  TempDir dir("project-new-do178c-other");
  // The framework directly beside the program stands in for the other one. The test depends on its
  // content differing from that of the file in do178c/.
  const std::string other = ReadFile(BinPath(".template.xml"));
  testing::WriteFile(dir.File(".template.xml"), other);
  RunResult r = RunProject({"new", "--DO-178C", dir.File("brake.xml")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(dir.File(".template.xml") + " already exists and holds another framework"), std::string::npos)
      << r.err;
  EXPECT_FALSE(FileExists(dir.File("brake.xml")));
  EXPECT_FALSE(FileExists(dir.File(".template.objectives.tsv")));
  EXPECT_TRUE(ReadFile(dir.File(".template.xml")) == other);
}

TEST(ProjectNewDo178c, AFolderThatDoesNotExistIsNamedAndNothingIsLeft) {
  TempDir dir("project-new-do178c-nofolder");
  RunResult r = RunProject({"new", "--DO-178C", dir.File("missing/brake.xml")});
  EXPECT_EQ(r.status, 1);
  // The message names the framework's temporary file, not brake.xml, so the framework is the first
  // thing the command tries to write.
  EXPECT_NE(r.err.find("cannot write " + dir.File("missing/.template.xml.tmp")), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(dir.File("missing")));
}

TEST(ProjectNewDo178c, GoesWithNeitherAnotherFrameworkNorATemplate) {
  TempDir dir("project-new-do178c-usage");
  // The element type is spelled out because a range-based for cannot deduce a type from nested
  // braces. In both lists args[2] is the option that conflicts with --DO-178C, so it labels a
  // failure.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"new", "--DO-178C", "--DO-254", "a.xml"},
        std::vector<std::string>{"new", "--DO-178C", "--template=" + BinPath(".template.xml"), "a.xml"}}) {
    RunResult r = RunProject(args, dir.path());
    EXPECT_EQ(r.status, 2) << args[2];
    EXPECT_NE(r.err.find("usage: Rurirud-project new"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("a.xml")));
    EXPECT_FALSE(FileExists(dir.File(".template.xml")));
  }
}

}  // namespace
}  // namespace rurirud
