// The document number and revision a PDF's title page shows, split from the
// front matter's version and identifier, and the dataset's baseline.
#include <gtest/gtest.h>

#include <string>

#include "publish/pdf_metadata.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

TEST(DocumentRelease, TheNumberIsTheLastWordTheFrontMatterBuildsAndTheRevisionWhatComesBeforeIt) {
  const struct {
    const char* version;
    const char* identifier;
    const char* number;
    const char* revision;
  } cases[] = {
      {"Issue B, document FQ200-", "SRD-001", "FQ200-SRD-001", "Issue B"},
      {"Issue A, ", "FPC10-PHAC-01", "FPC10-PHAC-01", "Issue A"},
      {"Rev C ", "SDD-7", "SDD-7", "Rev C"},
      {"FQ200-", "SVCP-001", "FQ200-SVCP-001", ""},
      {"", "SAS-002", "SAS-002", ""},
      {"Issue B, document FQ200-", "", "", "Issue B, document FQ200-"},
      {"Revision 3; draft\tFQ/", "SRS 01", "FQ/SRS 01", "Revision 3; draft"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + "|" + c.identifier);
    const publish::DocumentRelease release = publish::SplitRelease(c.version, c.identifier);
    EXPECT_EQ(release.number, c.number);
    EXPECT_EQ(release.revision, c.revision);
  }
}

TEST(DatasetBaseline, IsTheCrcOfTheFileAndEmptyWithoutOne) {
  testing::TempDir work("dataset-baseline");
  testing::WriteFile(work.File("d.xml"), "123456789");  // the CRC-32 check value
  EXPECT_EQ(publish::DatasetBaseline(work.File("d.xml")), "CRC-32 0xCBF43926");
  testing::WriteFile(work.File("empty.xml"), "");
  EXPECT_EQ(publish::DatasetBaseline(work.File("empty.xml")), "CRC-32 0x00000000");
  EXPECT_EQ(publish::DatasetBaseline(work.File("absent.xml")), "");
}

}  // namespace
}  // namespace rurirud
