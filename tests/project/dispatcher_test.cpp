// Rurirud-project's help, usage mistakes and the list of commands.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/project/project_test_util.h"

namespace rurirud {
namespace {

using testing::RunProject;
using testing::RunResult;

// Runs the program once for each row of a table and checks its exit status, which of the two
// output streams carried the text, and a piece of that text. Rows that ask for help expect status
// 0 and standard output; usage mistakes expect status 2 and standard error. A separate test checks
// that the command list names both commands and that the two ways to ask for a command's help
// print the same text.
struct HelpCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  bool on_stdout;         // the usage goes to standard output (else standard error)
  const char* must_show;  // a piece of text the usage must contain
};

const HelpCase kHelpCases[] = {
    {"NoArguments", {}, 2, false, "Commands:"},
    {"Help", {"help"}, 0, true, "Commands:"},
    {"DashDashHelp", {"--help"}, 0, true, "Commands:"},
    {"HelpNew", {"help", "new"}, 0, true, "usage: Rurirud-project new"},
    {"NewDashDashHelp", {"new", "--help"}, 0, true, "usage: Rurirud-project new"},
    {"PruneDashH", {"prune", "x.xml", "-h"}, 0, true, "usage: Rurirud-project prune"},
    {"HelpUnknown", {"help", "frobnicate"}, 2, false, "'frobnicate' is not a command"},
    {"Unknown", {"frobnicate"}, 2, false, "'frobnicate' is not a command"},
    {"HelpTwoNames", {"help", "new", "prune"}, 2, false, "Commands:"},
    {"NewWithoutName", {"new"}, 2, false, "usage: Rurirud-project new"},
    {"NewUnknownOption", {"new", "--bogus", "a.xml"}, 2, false, "unknown option '--bogus'"},
    {"NewTemplateWithoutValue", {"new", "--template", "a.xml"}, 2, false, "needs a value"},
    {"NewNotXml", {"new", "project.txt"}, 2, false, "must end in \".xml\""},
    {"PruneWithoutLevel", {"prune", "a.xml"}, 2, false, "--level=B"},
    {"PruneLevelA", {"prune", "--level=A", "a.xml"}, 2, false, "unknown level 'A'"},
    {"PruneTwoDatasets", {"prune", "--level=B", "a.xml", "b.xml"}, 2, false, "exactly one dataset"},
};

// Test names carry the case's name only.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, UsageGoesWhereItShouldWithItsStatus) {
  const HelpCase& c = GetParam();
  RunResult r = RunProject(c.args);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // The row decides which stream is searched and which must stay empty. For {"new"}, on_stdout is
  // false, so the usage is looked for in r.err and any text in r.out fails the test.
  const std::string& shown = c.on_stdout ? r.out : r.err;
  const std::string& other = c.on_stdout ? r.err : r.out;
  EXPECT_NE(shown.find(c.must_show), std::string::npos) << shown;
  EXPECT_EQ(other, "");
  // For a mistake, must_show may be just the error message, as in "'frobnicate' is not a command",
  // so the usage line that has to accompany it is checked separately.
  if (c.status == 2) {
    EXPECT_NE(shown.find("usage: Rurirud-project"), std::string::npos) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpTest, ::testing::ValuesIn(kHelpCases),
                         [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST(ProjectHelp, ListsEveryCommandWithItsSummary) {
  RunResult r = RunProject({"help"});
  ASSERT_EQ(r.status, 0);
  for (const char* name : {"new", "prune"}) {
    // The line break and two spaces before the name, and the space after it, match an entry of the
    // list. The word "new" inside a summary would not be enough.
    EXPECT_NE(r.out.find("\n  " + std::string(name) + " "), std::string::npos) << name << "\n" << r.out;
    RunResult own = RunProject({"help", name});
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.out, RunProject({name, "--help"}).out) << "one usage text per command";
  }
}

}  // namespace
}  // namespace rurirud
