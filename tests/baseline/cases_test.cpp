// Each folder of cases/ holds an old and a new dataset and the reports their
// comparison must give: changes.csv (the spreadsheet) and report.txt (the
// text on standard output, with the case folder left out of file names);
// the page for the published site must be valid DocBook.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/changes.h"
#include "baseline/reports.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(RURIRUD_BASELINE_CASES)) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name[0] != '.') names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Without(std::string text, const std::string& part) {
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
  return text;
}

class BaselineCase : public ::testing::TestWithParam<std::string> {};

TEST_P(BaselineCase, GivesTheExpectedReports) {
  const std::string dir = std::string(RURIRUD_BASELINE_CASES) + "/" + GetParam();
  LoadOutcome old_side = LoadBaseline("old.xml", dir + "/old.xml");
  LoadOutcome new_side = LoadBaseline("new.xml", dir + "/new.xml");
  ASSERT_TRUE(old_side.baseline) << old_side.error;
  ASSERT_TRUE(new_side.baseline) << new_side.error;
  const Comparison comparison = Compare(*old_side.baseline, *new_side.baseline, {});
  std::ostringstream csv;
  WriteCsvReport(comparison, csv);
  std::ostringstream text;
  WriteTextReport(comparison, text);
  EXPECT_EQ(ReadFile(dir + "/changes.csv"), csv.str());
  EXPECT_EQ(ReadFile(dir + "/report.txt"), Without(text.str(), dir + "/"));
  EXPECT_EQ(GetParam() != "unchanged", comparison.Changed());

  // The page for the published site is valid DocBook XML.
  TempDir scratch("baseline-case-page");
  WriteFile(scratch.File("changes.xml"),
            DocbookReport(comparison, "Changes", [](int document, std::string_view number) {
              return "D" + std::to_string(document) + ".html#S" + std::string(number);
            }));
  EXPECT_EQ("", ValidateDocbookFile(scratch.File("changes.xml")));
}

INSTANTIATE_TEST_SUITE_P(Cases, BaselineCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace rurirud::testing
