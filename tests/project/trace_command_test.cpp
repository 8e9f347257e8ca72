// Rurirud-project trace, the real program: coverage and gaps of a fixture with planted gaps, its CSV
// files, the three examples, and refusing to write over the dataset.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/project/project_test_util.h"
#include "tests/support/quoted_csv.h"
#include "tests/support/trace_fixture.h"

namespace rurirud::testing {
namespace {

// Runs the real program's trace command in temporary folders and checks its exit status, its
// report and the CSV files it writes. ReadTable parses a written file and Rows counts the rows
// that start with given cells, so a test finds a requirement by its label and not by its position.
// A file that cannot be parsed records a failure and comes back as an empty table, so the test
// goes on; a test that indexes a row has to assert first that there is one.
CsvTable ReadTable(const std::string& path) {
  std::string problem;
  const std::optional<CsvTable> table = ReadQuotedCsv(ReadFile(path), "\n", &problem);
  EXPECT_TRUE(table.has_value()) << path << ": " << problem;
  return table.value_or(CsvTable{});
}

// The rows of `table` whose first fields are `first`.
size_t Rows(const CsvTable& table, const std::vector<std::string>& first) {
  // The length test must come first, because std::equal reads as many cells from the row as
  // `first` holds. A shorter row simply does not match, and repeated rows each count.
  return static_cast<size_t>(std::count_if(table.begin(), table.end(), [&](const std::vector<std::string>& row) {
    return row.size() >= first.size() && std::equal(first.begin(), first.end(), row.begin());
  }));
}

// Gaps do not make the command fail: status 0 is expected although five of the six coverage
// figures fall short of 100%. The relative names resolve in the temporary folder the program runs
// in.
TEST(TraceCommand, GivesTheCoverageAndGapsOfEachMatrixAndWritesThemAsCsv) {
  TempDir work("trace-gaps");
  WriteFile(work.File("gaps.xml"), TraceGapsDataset());
  const RunResult r = RunProject({"trace", "--csv=matrices", "gaps.xml"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The first six texts are coverage figures, the last three name gaps. Neighbouring literals
  // without a comma join into one text, so "...aside): 1 of 2, " and "50%" are searched for as a
  // single line.
  for (const char* line :
       {"high-level requirements that trace to a system requirement (derived ones aside): 1 of 2, "
        "50%",
        "high-level requirements with a low-level requirement: 1 of 2, 50%",
        "low-level requirements that trace to a high-level requirement (derived ones aside): 2 of "
        "2, 100%",
        "low-level requirements that name a source file: 1 of 2, 50%",
        "high-level requirements with a test case: 1 of 2, 50%", "low-level requirements with a test case: 0 of 2, 0%",
        "[SR2] \"Warning\"", "[SL2] \"Filter\"", "names SR99, which no item carries"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }

  const CsvTable system = ReadTable(work.File("matrices/trace-system-high.csv"));
  // This has to stop the test, since the next line reads the first row and an unreadable file
  // gives an empty table.
  ASSERT_FALSE(system.empty());
  EXPECT_EQ(system[0], (std::vector<std::string>{"System requirement", "High-level requirements", "Section", "Title"}));
  EXPECT_EQ(Rows(system, {"FQ-SYS-010", "[SR1]"}), 1u);
  // A gap seen from the other side: [SR2] has no system requirement, so its row carries "(none)"
  // in the first column.
  EXPECT_EQ(Rows(system, {"(none)", "[SR2]"}), 1u);
  const CsvTable high_low = ReadTable(work.File("matrices/trace-high-low.csv"));
  // Both low-level requirements trace upwards, which gives the two pairs. Only one of the two
  // high-level requirements is covered, so both pairs belong to the same one and [SR2] is the gap.
  EXPECT_EQ(high_low.size(), 4u) << "a header, two pairs and one gap";
  // The loop below would pass without checking anything if no row had this label; the count makes
  // sure that one does.
  EXPECT_EQ(Rows(high_low, {"[SR2]"}), 1u);
  for (const auto& row : high_low) {
    if (row[0] == "[SR2]") {
      EXPECT_EQ(row[3], "(none)");
    }
  }
  const CsvTable source = ReadTable(work.File("matrices/trace-low-source.csv"));
  EXPECT_EQ(Rows(source, {"[SL1]"}), 1u);
  for (const auto& row : source) {
    if (row[0] == "[SL1]") {
      EXPECT_EQ(row[3], "fq_probe.c");
    }
    if (row[0] == "[SL2]") {
      EXPECT_EQ(row[3], "(none)");
    }
  }
  const CsvTable tests = ReadTable(work.File("matrices/trace-requirement-test.csv"));
  EXPECT_EQ(Rows(tests, {"[SR1]"}), 1u);
  for (const auto& row : tests) {
    if (row[0] == "[SR1]") {
      EXPECT_EQ(row[3], "TC-001");
    }
  }
  // Two high-level and two low-level requirements make four rows under the header. Only [SR1] has
  // a test case, so the other three are gaps.
  EXPECT_EQ(tests.size(), 1u + 4u) << "every requirement once: one pair and three gaps";
}

// Each example names its dataset, the switches it is traced with and the labels that must turn up
// in the requirement-to-test matrix.
TEST(TraceCommand, ListsEveryRequirementOfTheExamples) {
  struct Example {
    const char* dataset;
    std::vector<std::string> switches;
    std::vector<std::string> labels;
  };
  const Example examples[] = {
      {"examples/fuel-quantity/fuel-quantity.xml",
       {},
       {"[SR1]", "[SR2]", "[SR3]", "[SR4]", "[SR5]", "[SR6]", "[SR7]", "[SL1]", "[SL2]", "[SL3]", "[SL4]", "[SL5]",
        "[SL6]", "[SL7]", "[SL8]"}},
      {"examples/pump-controller/pump-controller.xml", {"--DO-254"}, {"[SR1]", "[SR2]", "[SR3]", "[SL1]", "[SL2]"}},
      {"examples/brake-temperature/brake-temperature.xml",
       {"--level=C"},
       {"[SR1]", "[SR2]", "[SR3]", "[SR4]", "[SL1]", "[SL2]", "[SL3]"}},
  };
  for (const Example& example : examples) {
    // A new folder for each example, so that a matrix left by the one before cannot satisfy the
    // checks.
    TempDir work("trace-example");
    std::vector<std::string> args{"trace", "--csv=" + work.File("out")};
    args.insert(args.end(), example.switches.begin(), example.switches.end());
    args.push_back(SourcePath(example.dataset));
    const RunResult r = RunProject(args, work.path());
    ASSERT_EQ(r.status, 0) << example.dataset << ": " << r.err;
    const CsvTable tests = ReadTable(work.File("out/trace-requirement-test.csv"));
    for (const std::string& label : example.labels) {
      // At least one row and not exactly one, so a requirement paired with several test cases
      // passes too.
      EXPECT_GE(Rows(tests, {label}), 1u) << example.dataset << " " << label;
    }
    EXPECT_EQ(r.out.find("reference to nothing"), std::string::npos) << r.out;
  }
}

// Without a switch the pump example is reported in hardware terms, so the standard comes from the
// dataset. A switch that contradicts the dataset, here --DO-254 on the fuel example, ends with
// status 2.
TEST(TraceCommand, ReadsTheDatasetInItsOwnStandard) {
  TempDir work("trace-mode");
  const RunResult hardware =
      RunProject({"trace", SourcePath("examples/pump-controller/pump-controller.xml")}, work.path());
  EXPECT_EQ(hardware.status, 0) << hardware.err;
  EXPECT_NE(hardware.out.find("hardware requirements with a design element: 5 of 5"), std::string::npos)
      << hardware.out;
  const RunResult contradicted =
      RunProject({"trace", "--DO-254", SourcePath("examples/fuel-quantity/fuel-quantity.xml")}, work.path());
  EXPECT_EQ(contradicted.status, 2);
  EXPECT_NE(contradicted.err.find("was made for DO-178B"), std::string::npos) << contradicted.err;
}

TEST(TraceCommand, RefusesToWriteOverTheDatasetAndReportsTrouble) {
  TempDir work("trace-refuse");
  WriteFile(work.File("gaps.xml"), TraceGapsDataset());
  ASSERT_EQ(::mkdir(work.File("out").c_str(), 0755), 0);
  // The link has the name of a matrix the command writes, and its target is relative to out/, so
  // it leads to gaps.xml beside that folder. Writing through it would replace the dataset.
  ASSERT_EQ(::symlink("../gaps.xml", work.File("out/trace-high-low.csv").c_str()), 0);
  const RunResult refused = RunProject({"trace", "--csv=out", "gaps.xml"}, work.path());
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_NE(refused.err.find("gaps.xml"), std::string::npos) << refused.err;
  // Status 2 alone would not show that the file survived; comparing the content does.
  EXPECT_EQ(ReadFile(work.File("gaps.xml")), TraceGapsDataset());

  // A missing dataset, level E and an empty CSV folder name all end with the same status 2 as the
  // refusal above.
  EXPECT_EQ(RunProject({"trace", "missing.xml"}, work.path()).status, 2);
  EXPECT_EQ(RunProject({"trace", "--level=E", "gaps.xml"}, work.path()).status, 2);
  EXPECT_EQ(RunProject({"trace", "--csv=", "gaps.xml"}, work.path()).status, 2);
}

}  // namespace
}  // namespace rurirud::testing
