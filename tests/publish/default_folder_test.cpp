// Where publish puts its site without --output: beside the dataset, named after it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "tests/cmdline/cmdline_fixtures.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

// Only the file name must end in ".xml": a folder named "t.xmlproj" is no part of it.
TEST(PublishDefaultFolder, BesideADatasetInAFolderNamedXmlSomething) {
  TempDir dir("publish-xmlproj");
  const std::string folder = dir.File("t.xmlproj");
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  const std::string dataset = folder + "/p.xml";
  WriteFile(dataset, test::SmallDataset());
  const std::string before = Today();
  const RunResult r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", dataset}, dir.path());
  const std::string after = Today();
  ASSERT_EQ(0, r.status) << r.err;
  const std::string index = "/html/index.html";
  const std::string site = FileExists(folder + "/p-" + before + ".published" + index)
                               ? folder + "/p-" + before + ".published"
                               : folder + "/p-" + after + ".published";
  EXPECT_TRUE(FileExists(site + index)) << r.err;
  EXPECT_EQ(site + index + "\n", r.out);
}

}  // namespace
}  // namespace rurirud::testing
