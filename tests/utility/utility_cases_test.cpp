// Runs every folder of tests/utility/cases as one case (see utility_case.h).
#include <gtest/gtest.h>

#include <cctype>

#include "tests/utility/utility_case.h"

namespace rurirud::testing {
namespace {

class UtilityCase : public ::testing::TestWithParam<std::string> {};

// An empty report means a pass, so comparing it with "" makes GoogleTest print the whole report
// when something differs.
TEST_P(UtilityCase, MatchesExpectedFiles) {
  std::string differences = RunUtilityCase(GetParam());
  EXPECT_EQ(differences, "") << "case " << GetParam();
}

// GoogleTest accepts only letters, digits and underscores here, so "a-b" becomes "a_b"; parameters
// differing only in such characters would collide.
std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, UtilityCase, ::testing::ValuesIn(ListUtilityCases()), CaseName);

}  // namespace
}  // namespace rurirud::testing
