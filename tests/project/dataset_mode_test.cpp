// Rurirud-project takes the dataset's standard unless --DO-254 names one,
// and refuses a --DO-254 that the dataset contradicts, both standards named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/project/project_test_util.h"

namespace rurirud {
namespace {

using testing::CopyFile;
using testing::FileExists;
using testing::LoadedTreeBytes;
using testing::ReadFile;
using testing::RunProject;
using testing::RunResult;
using testing::SourcePath;
using testing::TempDir;
using testing::WriteFile;

// Runs the project program on copies of the example datasets and tells the standard it worked in
// from the exit status, the error text and the files left behind. The first test walks a table of
// commands and checks both accepted and refused ones. The second prunes one DO-254 dataset with
// and without the option and compares the saved bytes, after proving that the two modes read that
// dataset differently.
const char* const kExamples[] = {"fuel-quantity", "pump-controller", "brake-temperature"};

// A non-empty made_for also turns on the checks of the refusal text, so it goes with status 1
// here; an empty written or absent skips that file check.
struct ModeCase {
  std::vector<std::string> args;  // the dataset ("fuel-quantity.xml" ...) last
  int status;
  const char* made_for;  // the standard the refusal names; "" when there is none
  const char* written;   // a file the command writes, or "" (refused: it is not there)
  const char* absent;    // a file it must not write, or ""
};

TEST(DatasetMode, CommandsTakeTheDatasetsStandardAndRefuseAContradictingOption) {
  // A published page proves the mode by its name: pump-controller must give PHAC and no PSAC,
  // fuel-quantity the reverse. Refused publish cases name the whole site folder as absent, so even
  // an empty output folder fails them.
  const std::vector<ModeCase> cases = {
      {{"publish", "--html", "--output=site", "pump-controller.xml"},
       0,
       "",
       "site/html/PHAC.html",
       "site/html/PSAC.html"},
      {{"publish", "--html", "--DO-254", "--output=site", "pump-controller.xml"},
       0,
       "",
       "site/html/HTPR.html",
       "site/html/SVCP.html"},
      {{"publish", "--html", "--output=site", "fuel-quantity.xml"},
       0,
       "",
       "site/html/PSAC.html",
       "site/html/PHAC.html"},
      {{"publish", "--html", "--output=site", "brake-temperature.xml"},
       0,
       "",
       "site/html/SVCP.html",
       "site/html/HTPR.html"},
      {{"publish", "--html", "--DO-254", "--output=site", "fuel-quantity.xml"}, 1, "DO-178B", "", "site"},
      {{"publish", "--html", "--DO-254", "--level=C", "--output=site", "brake-temperature.xml"},
       1,
       "DO-178C",
       "",
       "site"},
      {{"prune", "--level=C", "--output=out.xml", "pump-controller.xml"}, 0, "", "out.xml", ""},
      {{"prune", "--level=C", "--DO-254", "--output=out.xml", "brake-temperature.xml"}, 1, "DO-178C", "", "out.xml"},
      {{"check", "--level=C", "pump-controller.xml"}, 0, "", "", ""},
      {{"check", "--level=C", "--DO-254", "brake-temperature.xml"}, 1, "DO-178C", "", ""},
      {{"new", "--template=pump-controller.xml", "out.xml"}, 0, "", "out.xml", ""},
      {{"new", "--DO-254", "--template=fuel-quantity.xml", "out.xml"}, 1, "DO-178B", "", "out.xml"},
  };
  for (const ModeCase& c : cases) {
    std::string words;
    for (const std::string& arg : c.args) words += " " + arg;
    SCOPED_TRACE(words);
    // A new folder for each case keeps the output of an earlier one, such as out.xml, from
    // satisfying or breaking the file checks of the next.
    TempDir dir("dataset-mode");
    for (const char* example : kExamples) {
      CopyFile(SourcePath(std::string("examples/") + example + "/" + example + ".xml"),
               dir.File(std::string(example) + ".xml"));
    }
    const RunResult run = RunProject(c.args, dir.path());
    EXPECT_EQ(c.status, run.status) << run.out << run.err;
    if (*c.made_for != '\0') {
      // For new, the last argument is the output, so the dataset's name comes from the argument
      // before it. Dropping the 11 characters of "--template=" turns
      // "--template=fuel-quantity.xml" into "fuel-quantity.xml".
      const std::string name = c.args.back() == "out.xml" ? c.args[c.args.size() - 2].substr(11) : c.args.back();
      const std::string refusal = "Rurirud-project " + c.args[0] + ": error: \"" + name + "\" was made for " +
                                  c.made_for + " (its identifier items and applicability markings say so), but " +
                                  "--DO-254 would ";
      // Position 0 means the refusal must open standard error, with nothing printed before it. The
      // verb after "would" differs between commands, so the rest of the sentence is matched in
      // pieces around it.
      EXPECT_EQ(0u, run.err.find(refusal)) << run.err;
      EXPECT_NE(std::string::npos, run.err.find(std::string(" it as DO-254; leave --DO-254 out to ")));
      EXPECT_NE(std::string::npos, run.err.find(std::string(" it as ") + c.made_for + ". Nothing was "));
      EXPECT_EQ("", run.out);
    }
    if (*c.written != '\0') {
      EXPECT_TRUE(FileExists(dir.File(c.written)));
    }
    if (*c.absent != '\0') {
      EXPECT_FALSE(FileExists(dir.File(c.absent)));
    }
  }
}

TEST(DatasetMode, APrunedDo254DatasetIsTheSameWithOrWithoutTheOption) {
  TempDir dir("dataset-mode-prune");
  // One objective value copied into the DO-254 example: a DO-254 load clears
  // it, so the mode the dataset is read in shows in what is saved.
  std::string pump = ReadFile(SourcePath("examples/pump-controller/pump-controller.xml"));
  const std::string leaf = "PSAC=\"YES\" BA=\"N1\" BB=\"N1\" BC=\"N1\" BD=\"N1\">TBD</References>";
  const size_t at = pump.find(leaf);
  ASSERT_NE(std::string::npos, at);
  // The offset is taken within leaf, because BA="N1" alone could match an earlier element.
  // PSAC="YES" and a space take 11 characters, so the 7 characters replaced start at at + 11.
  pump.replace(at + leaf.find("BA=\"N1\""), 7, "BA=\"Y1\"");
  WriteFile(dir.File("pump.xml"), pump);
  // If both modes loaded the same tree, the final comparison would pass whichever mode prune
  // chose, so the test stops here.
  ASSERT_NE(LoadedTreeBytes(dir.File("pump.xml"), false), LoadedTreeBytes(dir.File("pump.xml"), true));
  // Each run saves under its own name, so the second still reads the unpruned pump.xml.
  const RunResult own = RunProject({"prune", "--level=D", "--output=own.xml", "pump.xml"}, dir.path());
  const RunResult named = RunProject({"prune", "--level=D", "--DO-254", "--output=named.xml", "pump.xml"}, dir.path());
  ASSERT_EQ(0, own.status) << own.err;
  ASSERT_EQ(0, named.status) << named.err;
  EXPECT_EQ(ReadFile(dir.File("named.xml")), ReadFile(dir.File("own.xml")));
}

}  // namespace
}  // namespace rurirud
