// Where a batch build finds the example's graphics: beside the dataset when
// it is started from another folder, else in the current folder, and a
// warning naming the graphic and the item when they are in neither.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/framework/dataset_build.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kFigureGraphic[] = "fuel-system.jpg";  // the figure of the SDD
const char kTitleGraphic[] = "fqis-logo.jpg";     // the title page of every document

std::string ExampleFile(const std::string& name) {
  return std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/" + name;
}

enum class Place { BesideDataset, CurrentFolder, Nowhere };

struct GraphicsCase {
  const char* name;
  Place graphics;
};

void PrintTo(const GraphicsCase& c, std::ostream* os) { *os << c.name; }

class ExampleGraphicsTest : public ::testing::TestWithParam<GraphicsCase> {};

// The dataset lies in proj/, the build is started in elsewhere/ with the
// path ../proj/fuel-quantity.xml.
TEST_P(ExampleGraphicsTest, BuildFromAnotherFolder) {
  TempDir dir("example-graphics");
  ASSERT_EQ(mkdir(dir.File("proj").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(dir.File("elsewhere").c_str(), 0777), 0);
  WriteFile(dir.File("proj/fuel-quantity.xml"), ReadFile(ExampleFile("fuel-quantity.xml")));
  const std::string folder = GetParam().graphics == Place::BesideDataset ? "proj/" : "elsewhere/";
  if (GetParam().graphics != Place::Nowhere) {
    for (const char* graphic : {kFigureGraphic, kTitleGraphic}) {
      WriteFile(dir.File(folder + graphic), ReadFile(ExampleFile(graphic)));
    }
  }

  BatchBuild build = BuildInBatch(dir.File("elsewhere"), "../proj/fuel-quantity.xml", false, "--x45");
  ASSERT_EQ(build.run.status, 0) << build.run.out << build.run.err;
  ASSERT_TRUE(FileExists(build.output_directory + "/SDD.xml")) << build.output_directory;

  const std::string figure_warning =
      "Warning: graphic \"fuel-system\" of figure \"Channel Architecture\" in the SDD was found neither beside the "
      "dataset nor in the current folder";
  const std::string title_warning =
      "Warning: graphic \"fqis-logo\" of the title page's Figure item was found neither beside the dataset nor in "
      "the current folder";
  if (GetParam().graphics == Place::Nowhere) {
    EXPECT_EQ(CountOf(build.run.out, figure_warning), 1) << build.run.out;
    // Every document has the title page; the warning is given once.
    EXPECT_EQ(CountOf(build.run.out, title_warning), 1) << build.run.out;
    EXPECT_FALSE(FileExists(build.output_directory + "/" + kFigureGraphic));
    // The documents refer to the graphic all the same.
    EXPECT_NE(ReadFile(build.output_directory + "/SDD.xml").find("<graphic fileref=\"fuel-system\""),
              std::string::npos);
  } else {
    EXPECT_EQ(build.run.out.find("Warning: graphic"), std::string::npos) << build.run.out;
    for (const char* graphic : {kFigureGraphic, kTitleGraphic}) {
      EXPECT_TRUE(ReadFile(build.output_directory + "/" + graphic) == ReadFile(ExampleFile(graphic))) << graphic;
    }
    // The copy line names the file the graphic was taken from.
    const std::string source =
        GetParam().graphics == Place::BesideDataset ? "../proj/fuel-system.jpg -> " : "fuel-system.jpg -> ";
    EXPECT_NE(build.run.out.find("\n" + source), std::string::npos) << build.run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleGraphicsTest,
                         ::testing::Values(GraphicsCase{"BesideTheDataset", Place::BesideDataset},
                                           GraphicsCase{"InTheCurrentFolder", Place::CurrentFolder},
                                           GraphicsCase{"Nowhere", Place::Nowhere}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rurirud::testing
