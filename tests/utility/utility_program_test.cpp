// The usage text's layout and the banner, and what a failed run leaves, on
// the real program.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/test_files.h"
#include "tests/utility/utility_case.h"

namespace rurirud::testing {
namespace {

TEST(UtilityUsage, ListsEveryOptionInOrderPaddedTo25Columns) {
  TempDir dir("utility-usage");
  // The order matters: arguments are read from left to right, so with the unknown switch first the
  // run would end with status 1.
  RunResult run = RunProgram({BinPath("Rurirud-utility"), "--help", "--no-such-switch"}, dir.path());
  EXPECT_EQ(run.status, 0);  // the usage asked for is no mistake
  ASSERT_TRUE(StripBanner(run.err)) << run.err;
  EXPECT_EQ(run.err, "");  // --help stops before the unknown switch

  const std::string head = "USAGE:\n\tRurirud-utility [OPTIONS] DocumentDatabase.xml\nThe allowed options are:\n";
  ASSERT_EQ(run.out.compare(0, head.size(), head), 0) << run.out;
  // Listed in the order in which the usage prints them. A new option in the usage text needs an
  // entry here at the same position, since entries are compared by index.
  const std::vector<std::string> options = {"--combine-srd-sdd",
                                            "--delimiter-implement=C",
                                            "--delimiter-system=C",
                                            "--display",
                                            "--DO-254",
                                            "--help",
                                            "--high-label-pattern=P",
                                            "--high-section-pattern=P",
                                            "--high-section-range=P",
                                            "--low-label-pattern=P",
                                            "--low-section-pattern=P",
                                            "--low-section-range=P",
                                            "--no-sed",
                                            "--regex-basic",
                                            "--regex-case-insensitive",
                                            "--sortable=N",
                                            "--system-section-range=P",
                                            "--trace",
                                            "--trace-design",
                                            "--trace-design-full",
                                            "--trace-system",
                                            "--trace-implement",
                                            "--trace-verify",
                                            "--verify-section-range=P"};

  std::istringstream in(run.out.substr(head.size()));
  std::string line;
  std::vector<std::string> entries;  // each option with its whole description
  while (std::getline(in, line)) {
    // Guarantees that line[25], read next, exists, and rejects blank lines and options without a
    // description.
    ASSERT_GT(line.size(), 25u) << line;
    EXPECT_NE(line[25], ' ') << "description must start at column 26: " << line;
    // Twenty-five leading spaces mark a continuation. It is joined to its option with one space,
    // so that the searches below see a description as one text.
    if (line.compare(0, 25, std::string(25, ' ')) == 0) {
      // A continuation line before the first option would make back() undefined.
      ASSERT_FALSE(entries.empty());
      entries.back() += " " + line.substr(25);
      continue;
    }
    std::string option = line.substr(0, line.find(' '));
    // The rest of the first 25 columns must be blank: "--high-section-pattern=P" has 24 characters
    // and leaves exactly one space.
    EXPECT_EQ(line.substr(option.size(), 25 - option.size()), std::string(25 - option.size(), ' ')) << line;
    entries.push_back(line.substr(0, 25) + line.substr(25));
  }
  ASSERT_EQ(entries.size(), options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    // The space added to the option is part of the comparison; without it "--trace" would also
    // accept an entry for "--trace-design".
    EXPECT_EQ(entries[i].compare(0, options[i].size() + 1, options[i] + " "), 0) << entries[i];
  }
  // The trailing spaces keep "--trace-design " from matching the entry of "--trace-design-full".
  const std::vector<std::pair<std::string, std::string>> files = {
      {"--trace-design ", "Rurirud-trace-design.csv"},
      {"--trace-design-full ", "Rurirud-trace-design-full.csv"},
      {"--trace-system ", "Rurirud-trace-system.csv"},
      {"--trace-implement ", "Rurirud-trace-implement.csv"},
      {"--trace-verify ", "Rurirud-trace-verify.csv"}};
  for (const auto& [option, file] : files) {
    // Stays false both when the option has no entry and when its entry lacks the file name.
    bool named = false;
    for (const std::string& entry : entries) {
      if (entry.compare(0, option.size(), option) == 0) named = entry.find(file) != std::string::npos;
    }
    EXPECT_TRUE(named) << option << " must name " << file;
  }
  for (const std::string& entry : entries) {
    if (entry.compare(0, 12, "--sortable=N") == 0) {
      EXPECT_NE(entry.find("\"10.1\" before \"2.3.4.5\""), std::string::npos) << entry;
    }
  }
}

TEST(UtilityUsage, ShortHelpSwitchPrintsTheSameUsage) {
  TempDir dir("utility-usage");
  RunResult help = RunProgram({BinPath("Rurirud-utility"), "--help"}, dir.path());
  // There is no x.xml in the directory: -h has to end the run before the dataset is looked for.
  RunResult h = RunProgram({BinPath("Rurirud-utility"), "-h", "x.xml"}, dir.path());
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, help.out);
  EXPECT_NE(h.out.find("USAGE:"), std::string::npos);
}

// A run that fails part-way, here on the example project without the
// verification range it needs, writes no matrix at all and leaves the
// matrices of an earlier run as they were.
TEST(UtilityFailedRun, LeavesNoMatrixAndKeepsTheEarlierOnes) {
  const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";
  if (!FileExists(example)) GTEST_SKIP() << "no example project";
  TempDir dir("utility-failed-run");
  // Stands for the matrix of an earlier run; its odd content shows later whether the file was
  // touched.
  WriteFile(dir.File("Rurirud-trace-verify.csv"), "\"earlier\"\n");
  RunResult run = RunProgram({BinPath("Rurirud-utility"), "--trace", example}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error: --verify-section-range needs to be defined.\nTrace matrix failed.\n"),
            std::string::npos)
      << run.err;
  // The verification matrix is missing from this list because it existed before the run; it is
  // checked separately for unchanged bytes. For the others neither the final name nor the .tmp
  // name may exist.
  for (const char* name : {"Rurirud-trace-design.csv", "Rurirud-trace-design-full.csv", "Rurirud-trace-system.csv",
                           "Rurirud-trace-implement.csv"}) {
    EXPECT_FALSE(FileExists(dir.File(name))) << name;
    EXPECT_FALSE(FileExists(dir.File(std::string(name) + ".tmp"))) << name;
  }
  EXPECT_EQ(ReadFile(dir.File("Rurirud-trace-verify.csv")), "\"earlier\"\n");
  EXPECT_FALSE(FileExists(dir.File("Rurirud-trace-verify.csv.tmp")));

  // The same run with the range replaces the earlier matrix.
  run = RunProgram({BinPath("Rurirud-utility"), "--trace", "--verify-section-range=^[12]\\.", example}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind with position 0 tests only the start of the text, so this is a check that the file now
  // begins with the matrix header instead of "earlier".
  EXPECT_EQ(ReadFile(dir.File("Rurirud-trace-verify.csv")).rfind("\"Requirement\",", 0), 0u);
  EXPECT_TRUE(FileExists(dir.File("Rurirud-trace-design.csv")));
}

}  // namespace
}  // namespace rurirud::testing
