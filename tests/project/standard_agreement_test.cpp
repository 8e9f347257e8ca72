// Every program that names a dataset's standard names the same one: status,
// changes, check, the compliance page of publish and the warning of a batch build.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/project/project_test_util.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::CopyFile;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunProject;
using testing::RunResult;
using testing::SourcePath;
using testing::TempDir;
using testing::WriteFile;

struct Example {
  const char* file;  // under examples/
  const char* standard;
};

// The mode whose document codes the first finding of a check report names
// ("p.xml:12: warning: HTPR 8.1 ..."), or "" when it names none.
std::string ModeOfFirstFinding(const std::string& report) {
  const std::set<std::string> do254{"PHAC", "HDP", "HVVP", "HCMP", "HPAP", "RS",   "HDS",
                                    "VVS",  "HRD", "HDRD", "HTPR", "HATC", "HARS", "HAS"};
  const std::set<std::string> do178{"PSAC", "SDP", "SVP", "SCMP", "SQAP", "SRS", "SDS",
                                    "SCS",  "SRD", "SDD", "SVCP", "SECI", "SCI", "SAS"};
  for (const char* severity : {": warning: ", ": error: "}) {
    const size_t at = report.find(severity);
    if (at == std::string::npos) continue;
    const size_t start = at + std::string(severity).size();
    const std::string code = report.substr(start, report.find(' ', start) - start);
    if (do254.count(code) != 0) return "DO-254";
    if (do178.count(code) != 0) return "DO-178";
  }
  return "";
}

TEST(StandardAgreement, StatusChangesPublishAndTheBatchNameOneStandard) {
  const std::vector<Example> examples = {
      {"fuel-quantity/fuel-quantity.xml", "DO-178B"},
      {"pump-controller/pump-controller.xml", "DO-254"},
      {"brake-temperature/brake-temperature.xml", "DO-178C"},
  };
  for (const Example& example : examples) {
    SCOPED_TRACE(example.file);
    const bool do254 = std::string(example.standard) == "DO-254";
    TempDir dir("standard-agreement");
    CopyFile(SourcePath(std::string("examples/") + example.file), dir.File("old.xml"));
    std::string changed = ReadFile(dir.File("old.xml"));
    const size_t text = changed.find(">TBD</", 5000);
    ASSERT_NE(std::string::npos, text);
    WriteFile(dir.File("new.xml"), changed.replace(text, 6, ">Written</"));
    const std::string named = std::string("(") + example.standard + ")";

    const RunResult status = RunProject({"status", "--level=C", "new.xml"}, dir.path());
    EXPECT_EQ(0, status.status) << status.err;
    EXPECT_NE(std::string::npos, status.out.find(named + " at level C:\n")) << status.out;

    const RunResult changes = RunProject({"changes", "old.xml", "new.xml"}, dir.path());
    EXPECT_EQ(1, changes.status) << changes.err;
    EXPECT_EQ(0u, changes.out.find("Comparing old.xml with new.xml " + named + "\n")) << changes.out;

    // No --DO-254: publish takes the dataset's standard.
    const RunResult published = RunProject({"publish", "--html", "--level=C", "--output=site", "new.xml"}, dir.path());
    EXPECT_EQ(0, published.status) << published.err;
    const std::string page = ReadFile(dir.File("site/html/compliance-C.html"));
    EXPECT_NE(std::string::npos, page.find(std::string(", ") + example.standard + "</i>")) << page.substr(0, 2000);

    // Checked without --DO-254, each dataset is checked in its own mode; a
    // requirement given a second "shall" makes a finding that names its document.
    std::string planted = changed;
    const size_t label = planted.find(">[SR1] ");
    ASSERT_NE(std::string::npos, label);
    WriteFile(dir.File("checked.xml"), planted.insert(label + 7, "It shall be planted. "));
    const RunResult checked = RunProject({"check", "checked.xml"}, dir.path());
    EXPECT_EQ(std::string::npos, checked.out.find("[do254-dataset-in-do178-mode]")) << checked.out;
    EXPECT_EQ(do254 ? "DO-254" : "DO-178", ModeOfFirstFinding(checked.out)) << checked.out;

    // Built in its own mode, a batch build says nothing of the standard; in
    // the other it is refused with the dataset's standard named, and with
    // --any-standard it builds with a warning.
    for (const bool other_mode : {false, true}) {
      for (const bool any_standard : {false, true}) {
        std::vector<std::string> batch{BinPath("Rurirud"), "-l=0", "-o", "--batch", "new.xml"};
        if (do254 != other_mode) batch.insert(batch.begin() + 1, "--DO-254");
        if (any_standard) batch.insert(batch.begin() + 1, "--any-standard");
        const RunResult built = RunProgram(batch, dir.path());
        const bool refused = other_mode && !any_standard;
        EXPECT_EQ(refused ? 1 : 0, built.status) << built.err;
        if (refused) {
          EXPECT_EQ(0u, built.err.find("Error: \"new.xml\" was made for " + std::string(example.standard) + " ("))
              << built.err;
        } else {
          EXPECT_EQ(other_mode, built.err != "Success!\n") << built.err;
        }
      }
    }
  }
}

}  // namespace
}  // namespace rurirud
