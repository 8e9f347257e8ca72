// The folder beside a dataset that a build makes: its name from the dataset's,
// and the real Rurirud building into it when only the file name ends in ".xml".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "docgen/dataset_folder_name.h"
#include "tests/cmdline/cmdline_fixtures.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

std::string Stamp(const std::tm& date) {
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &date);
  return text;
}

TEST(DatasetFolderName, OnlyTheLastFourCharactersMustBeXml) {
  std::tm date{};
  date.tm_year = 2009 - 1900;
  date.tm_mon = 0;
  date.tm_mday = 31;
  struct Case {
    const char* dataset;
    const char* ending;
    bool dated;
    const char* folder;
  };
  const std::vector<Case> cases = {
      {"projects/Alpha.xml", ".documents", true, "projects/Alpha-20090131.documents"},
      {"projects/Alpha.xml", ".documents", false, "projects/Alpha.documents"},
      {"projects/Alpha.xml", ".published", true, "projects/Alpha-20090131.published"},
      {"/work/t.xmlproj/p.xml", ".documents", true, "/work/t.xmlproj/p-20090131.documents"},
      {"old.xmlfiles/a.xml", ".published", false, "old.xmlfiles/a.published"},
      {"a.xml.xml", ".documents", true, "a.xml-20090131.documents"},
      {"a.XML", ".documents", true, ""},
      {"a.xml.bak", ".documents", true, ""},
      {"t.xmlproj/", ".published", true, ""},
      {"xml", ".documents", false, ""},
      {"", ".documents", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.folder, FolderBesideDataset(c.dataset, c.ending, c.dated ? &date : nullptr))
        << c.dataset << " " << c.ending;
  }
}

// A dataset given by its full path, in a folder whose name holds ".xml".
TEST(DatasetFolderName, BatchBuildsBesideADatasetInAFolderNamedXmlSomething) {
  TempDir dir("xmlproj");
  const std::string folder = dir.File("t.xmlproj");
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
  const std::string dataset = folder + "/p.xml";
  WriteFile(dataset, test::SmallDataset());
  const std::string before = Stamp(LocalDateNow());
  const RunResult r = RunProgram({BinPath("Rurirud"), "-l=0", "--batch", dataset}, dir.path());
  const std::string after = Stamp(LocalDateNow());
  EXPECT_EQ(0, r.status) << r.out << r.err;
  EXPECT_EQ("Success!\n", r.err);
  EXPECT_TRUE(FileExists(folder + "/p-" + before + ".documents/PSAC.sgml") ||
              FileExists(folder + "/p-" + after + ".documents/PSAC.sgml"))
      << r.out;
}

}  // namespace
}  // namespace rurirud::testing
