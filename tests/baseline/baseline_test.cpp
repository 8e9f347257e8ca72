// Loading the sides of a comparison, telling their standard, and the names
// that trace blocks and item texts carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/trace_impact.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Text that breaks off before the closing tag of A is code 9, and a file that was never written is
// code 101. In both cases the error carries the code, and for the cut file also the full path.
TEST(BaselineLoading, AFileThatDoesNotLoadIsNamedWithTheReadersCode) {
  TempDir dir("baseline-load");
  WriteFile(dir.File("cut.xml"), "<Root>\n<A HINT=\"\">text");
  const LoadOutcome cut = LoadBaseline("cut.xml", dir.File("cut.xml"));
  EXPECT_FALSE(cut.baseline);
  EXPECT_NE(std::string::npos, cut.error.find(dir.File("cut.xml"))) << cut.error;
  EXPECT_NE(std::string::npos, cut.error.find("(error code #9)")) << cut.error;
  const LoadOutcome missing = LoadBaseline("none.xml", dir.File("none.xml"));
  EXPECT_NE(std::string::npos, missing.error.find("(error code #101)")) << missing.error;
}

TEST(BaselineLoading, AFolderStandsForItsSnapshot) {
  TempDir dir("baseline-folder");
  // Neither Sections.xml nor x.xml is written here, so the names must come from the paths alone.
  EXPECT_EQ(dir.File("Sections.xml"), BaselineFile(dir.path()));
  // A trailing slash must not end up doubled in the result.
  EXPECT_EQ(dir.File("Sections.xml"), BaselineFile(dir.path() + "/"));
  EXPECT_EQ(dir.File("x.xml"), BaselineFile(dir.File("x.xml")));
  // The older snapshot, the .bak, comes first in the pair.
  EXPECT_EQ(std::make_pair(dir.File("Sections.xml.bak"), dir.File("Sections.xml")), FolderSnapshots(dir.path()));
}

struct StandardCase {
  const char* name;
  const char* dataset;
  const char* standard;  // as StandardName gives it
};

// The first and third datasets hold the same PSAC identifier and differ in the root's name, so the
// root has to count as well. The last has neither sign and stays unknown.
const StandardCase kStandards[] = {
    {"Software",
     "<P>\n<Project_Overall_Information HINT=\"\"><PSAC_Identifier HINT=\"\">x</PSAC_Identifier>\n"
     "</Project_Overall_Information>\n</P>\n",
     "DO-178B"},
    {"Hardware",
     "<P>\n<Project_Overall_Information HINT=\"\"><PHAC_Identifier HINT=\"\">x</PHAC_Identifier>\n"
     "</Project_Overall_Information>\n</P>\n",
     "DO-254"},
    {"SoftwareOfToday",
     "<DO-178C_Project>\n<Project_Overall_Information HINT=\"\"><PSAC_Identifier HINT=\"\">x"
     "</PSAC_Identifier>\n</Project_Overall_Information>\n</DO-178C_Project>\n",
     "DO-178C"},
    {"Untold", "<P>\n<A HINT=\"\">x</A>\n</P>\n", "unknown"},
};

// googletest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }

class BaselineStandard : public ::testing::TestWithParam<StandardCase> {};

TEST_P(BaselineStandard, IsToldFromTheItems) {
  TempDir dir("baseline-standard");
  WriteFile(dir.File("d.xml"), GetParam().dataset);
  const LoadOutcome loaded = LoadBaseline("d.xml", dir.File("d.xml"));
  ASSERT_TRUE(loaded.baseline) << loaded.error;
  // Both sides are C strings, so the characters are compared and not the pointers.
  EXPECT_STREQ(GetParam().standard, StandardName(loaded.baseline->standard));
}

INSTANTIATE_TEST_SUITE_P(Datasets, BaselineStandard, ::testing::ValuesIn(kStandards),
                         [](const ::testing::TestParamInfo<StandardCase>& info) {
                           // googletest allows only letters, digits and underscores in these
                           // names, hence words and not "DO-178C".
                           return std::string(info.param.name);
                         });

TEST(BaselineStandard, OnlyDifferentKnownStandardsAreRefused) {
  const Standard* do178b = FindStandard("DO-178B");
  const Standard* do178c = FindStandard("DO-178C");
  const Standard* do254 = FindStandard("DO-254");
  EXPECT_FALSE(StandardsComparable(do178b, do254));
  EXPECT_FALSE(StandardsComparable(do178c, do178b));
  EXPECT_TRUE(StandardsComparable(do254, do254));
  // A null standard means unknown, and that does not prevent a comparison.
  EXPECT_TRUE(StandardsComparable(nullptr, do254));
}

}  // namespace
}  // namespace rurirud::testing
