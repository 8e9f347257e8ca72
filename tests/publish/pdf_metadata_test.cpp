// The dataset's baseline that every PDF's metadata carries.
#include <gtest/gtest.h>

#include <string>

#include "publish/pdf_metadata.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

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
