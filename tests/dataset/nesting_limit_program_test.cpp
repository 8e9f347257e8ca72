// A dataset whose items nest deeper than the reader takes: every program
// that loads it names the nesting limit as the cause, where the code alone
// would read as a refused allocation or as a file that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataset/dataset_reader.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// A chain of `depth` items below the root, each in the requirements document.
std::string Chain(long depth) {
  std::string file = "<Sample_Project>\n";
  for (long level = 0; level < depth; ++level) {
    file += "<L" + std::to_string(level) + " HINT=\"\" SRD=\"YES\">Level " + std::to_string(level) + ".\n";
  }
  for (long level = depth - 1; level >= 0; --level) file += "</L" + std::to_string(level) + ">\n";
  return file + "</Sample_Project>\n";
}

TEST(NestingLimitProgram, EachProgramNamesTheLimit) {
  TempDir dir("nesting-limit");
  const std::string deep = Chain(kMaxItemNesting + 1);
  WriteFile(dir.File("deep.xml"), deep);
  WriteFile(dir.File("deepest.xml"), Chain(kMaxItemNesting));
  // The start tag of the run that would have gone one level too deep.
  const size_t too_deep = deep.find("<L" + std::to_string(kMaxItemNesting) + " ");
  const std::string line = std::to_string(std::count(deep.begin(), deep.begin() + too_deep, '\n') + 1);
  // Every program names the line, the column and the item whose child
  // would have been too deep.
  const std::string cause = "cannot load deep.xml: line " + line +
                            ", column 1, in item \"L0\" > \"L1\" > (194 more) > \"L196\" > \"L197\" > \"L198\" > "
                            "\"L199\": items nest more than 200 levels deep (error code #13)";
  const std::string project = BinPath("Rurirud-project");
  struct Case {
    std::vector<std::string> argv;
    int status;
    std::string err;  // the whole of standard error, or a line of it
    bool whole;
  };
  const std::vector<Case> cases{
      {{project, "prune", "--level=D", "deep.xml"}, 1, "Rurirud-project prune: error: " + cause + "\n", true},
      {{project, "status", "--level=B", "deep.xml"}, 1, "Rurirud-project status: error: " + cause + "\n", true},
      {{project, "changes", "deep.xml", "deepest.xml"}, 2, "Rurirud-project changes: error: " + cause + "\n", true},
      {{project, "new", "--template=deep.xml", "fresh.xml"}, 1, "Rurirud-project new: error: " + cause + "\n", true},
      {{project, "publish", "--html", "--output=site", "deep.xml"},
       1,
       "Rurirud-project publish: error: " + cause + "\n",
       false},
      // The batch build keeps its own last line and says the cause first.
      {{BinPath("Rurirud"), "-l=0", "--batch", "deep.xml"},
       1,
       "Warning: " + cause + "; ignored.\nRurirud database not specified or not found.\n",
       true},
      // The deepest nesting the reader takes is no failure.
      {{project, "prune", "--level=D", "deepest.xml"}, 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[1] + " " + c.argv.back());
    const RunResult run = RunProgram(c.argv, dir.path());
    EXPECT_EQ(c.status, run.status) << run.err;
    if (c.whole) {
      EXPECT_EQ(c.err, run.err);
    } else {
      EXPECT_NE(std::string::npos, run.err.find(c.err)) << run.err;
    }
  }
  EXPECT_EQ(deep, ReadFile(dir.File("deep.xml")));
  EXPECT_FALSE(FileExists(dir.File("fresh.xml")));
}

}  // namespace
}  // namespace rurirud::testing
