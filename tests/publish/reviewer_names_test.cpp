// The pages for reviewers name the baseline of the change list relative to
// the dataset's folder or by its last name, never by a path of the machine
// that published the site.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

TEST(ReviewerNames, TheChangeListNamesItsBaselineWithoutTheMachinesPaths) {
  TempDir work("reviewer-names");
  for (const char* folder : {"/p", "/p/baselines", "/elsewhere"}) ::mkdir((work.path() + folder).c_str(), 0755);
  const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";
  const std::string bytes = ReadFile(example);
  testing::WriteFile(work.File("p/fuel.xml"), bytes);
  for (const char* copy : {"p/baselines/base.xml", "elsewhere/old.xml"}) testing::WriteFile(work.File(copy), bytes);
  const struct {
    std::string baseline;  // as given to --changes-since
    std::string named;     // as the pages name it
  } cases[] = {
      {work.File("p/baselines/base.xml"), "baselines/base.xml"},  // inside the dataset's folder
      {"p/baselines/../baselines/base.xml", "baselines/base.xml"},
      {work.File("elsewhere/old.xml"), "old.xml"},  // outside it: its last name
      {"../" + std::string(".") + "/elsewhere/old.xml", "old.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baseline);
    const std::string run_in = c.baseline.rfind("../", 0) == 0 ? work.File("p") : work.path();
    const std::string dataset = run_in == work.path() ? "p/fuel.xml" : "fuel.xml";
    RunResult r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", "--output=" + work.File("site"),
                              "--changes-since=" + c.baseline, dataset},
                             run_in);
    ASSERT_EQ(0, r.status) << r.err;
    for (const char* page : {"site/html/index.html", "site/html/changes.html"}) {
      const std::string html = ReadFile(work.File(page));
      EXPECT_NE(std::string::npos, html.find("Changes since " + c.named)) << page;
      EXPECT_EQ(std::string::npos, html.find(work.path())) << page << " names a path of the machine";
    }
    EXPECT_NE(std::string::npos, ReadFile(work.File("site/html/changes.html")).find(">" + c.named + "</code>"));
  }
}

}  // namespace
}  // namespace rurirud
