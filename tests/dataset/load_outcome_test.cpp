// LoadDatasetFile against LoadDataset on broken and odd files, and the
// lines and columns it names.
#include "dataset/load_outcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dataset/dataset_test_util.h"

namespace rurirud::testing {
namespace {

TEST(FilePlaces, LinesAndColumnsOfBytes) {
  TempDir dir("places");
  // "é" is two bytes and one column; the file is longer than one read.
  const std::string bytes = "ab\n\xc3\xa9x\n" + std::string(70000, 'y') + "\nz";
  WriteFile(dir.File("f.txt"), bytes);
  struct Case {
    long byte;
    long line;
    long column;
  };
  const std::vector<Case> cases{
      {5, 2, 2},  // the "x", given before the smaller offsets
      {0, 1, 1},
      {2, 1, 3},  // the line feed itself
      {3, 2, 1},
      {7 + 70000, 3, 70001},
      {static_cast<long>(bytes.size()) - 1, 4, 1},
      {static_cast<long>(bytes.size()), 4, 2},  // the end of the file
      {static_cast<long>(bytes.size()) + 1, 0, 0},
      {-1, 0, 0},
  };
  std::vector<FilePlace> places(cases.size());
  std::vector<FilePlace*> pointers;
  for (size_t i = 0; i < cases.size(); ++i) {
    places[i].byte = cases[i].byte;
    pointers.push_back(&places[i]);
  }
  LocatePlaces(dir.File("f.txt"), pointers);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].line, places[i].line) << cases[i].byte;
    EXPECT_EQ(cases[i].column, places[i].column) << cases[i].byte;
  }
  FilePlace gone{3};
  LocatePlaces(dir.File("none.txt"), {&gone});
  EXPECT_EQ(0, gone.line);
}

// Whatever the file, the reporting load gives LoadDataset's code, record and
// tree, and leaves the record clear.
TEST(LoadOutcome, SameLoadAsTheReader) {
  const std::vector<std::string> files{
      "<R>\n<A HINT=\"h\" SRD=\"YES\" BB=\"Y2\">text</A>\n</R>\n",
      "<R>\n<A>x<B>y</B></Ax>\n</R>\n",     // a wrong end tag of an item with children loads
      "<R>\n<A>x <y </A></y></A>\n</R>\n",  // so does a file around a stray "<"
      "<R>\n<A>text",
      "<R>\n<A>text</B>\n</R>\n",
      "<R>\n<A>text</A>\n</S>\n",
      "<R>\n<A>a < b</A>\n</R>\n",
      "<R>\n<A>text</A>\n",
      "",
      "<R",
      "<R>\n<A>t<" + std::string(5000, 'x'),
  };
  TempDir dir("outcome");
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 60));
    WriteFile(dir.File("d.xml"), bytes);
    RootItem plain;
    ClearLoadError();
    const int code = LoadDataset(dir.File("d.xml"), plain.item, false);
    const LoadErrorRecord record = LastLoadError();
    RootItem reported;
    LastLoadError() = {77, 1234};
    const LoadResult result = LoadDatasetFile(dir.File("d.xml"), reported.item, false);
    EXPECT_EQ(code, result.code);
    EXPECT_EQ(record.code, result.record.code);
    EXPECT_EQ(record.position, result.record.position);
    EXPECT_EQ(-1, LastLoadError().position);
    EXPECT_EQ(WrittenBytes(plain.item), WrittenBytes(reported.item));
    EXPECT_EQ(code == 0, result.message.empty()) << result.message;
  }
}

TEST(LoadOutcome, WarnsOfEndTagsThatNameAnotherItem) {
  TempDir dir("outcome-warnings");
  WriteFile(dir.File("d.xml"),
            "<R>\n<Kalman_Filter>x\n  <Gain>y</Gain>\n</Kalman_Filtr>\n"
            "<Same_&#84;itle>x<B>y</B></Same_Title>\n</R>\n");
  RootItem root;
  const LoadResult result = LoadDatasetFile(dir.File("d.xml"), root.item, false);
  ASSERT_EQ(0, result.code);
  ASSERT_EQ(1u, result.warnings.size());  // another spelling of the same title is no mismatch
  const LoadWarning& warning = result.warnings[0];
  EXPECT_EQ(ItemPath{"Kalman Filter"}, warning.item);
  EXPECT_EQ(4, warning.place.line);
  EXPECT_EQ(1, warning.place.column);
  EXPECT_EQ(dir.File("d.xml") +
                ": line 4, column 1, in item \"Kalman Filter\": the end tag </Kalman_Filtr> does not match the start "
                "tag <Kalman_Filter>",
            warning.message);
}

TEST(LoadOutcome, LongItemPathsKeepTheirEnds) {
  EXPECT_EQ("\"A\" > \"B\"", DescribeItemPath({"A", "B"}));
  EXPECT_EQ("\"1\" > \"2\" > \"3\" > \"4\" > \"5\" > \"6\"", DescribeItemPath({"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ("\"1\" > \"2\" > (1 more) > \"4\" > \"5\" > \"6\" > \"7\"",
            DescribeItemPath({"1", "2", "3", "4", "5", "6", "7"}));
}

}  // namespace
}  // namespace rurirud::testing

namespace rurirud::testing {
namespace {

// The line of every start tag, counted the slow way: a "<" not followed by "/".
std::vector<long> StartTagLines(const std::string& bytes) {
  std::vector<long> lines;
  long line = 1;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\n') ++line;
    if (bytes[at] == '<' && at + 1 < bytes.size() && bytes[at + 1] != '/') lines.push_back(line);
  }
  return lines;
}

TEST(LoadOutcome, GivesTheLineOfEveryItemAsTheFileIsRead) {
  TempDir dir("item-lines");
  // Tags broken over lines, line feeds written as entities (no line of the
  // file), carriage returns, a text longer than the reader's buffer, and
  // items that start where the buffer ends.
  std::string bytes = "<Project\n HINT=\"\">\n <Group HINT=\"a\nb\" SRD=\"YES\">Te&#10;xt\r\n";
  for (int k = 0; k < 40; ++k) {
    bytes += "  <Item_" + std::to_string(k) + "\n   HINT=\"\">" + std::string(static_cast<size_t>(k) * 997, 'x') +
             (k % 3 == 0 ? "\n\n" : "&#10;") + "</Item_" + std::to_string(k) + ">\n";
  }
  bytes += "  <Long HINT=\"\">" + std::string(300000, 'y') + "\n" + std::string(300000, 'z') + "</Long>\n";
  bytes += "  <After HINT=\"\">\nlast</After>\n </Group>\n</Project>\n";
  WriteFile(dir.File("lines.xml"), bytes);
  RootItem root;
  const LoadResult with_lines = LoadDatasetFile(dir.File("lines.xml"), root.item, false, true);
  ASSERT_TRUE(with_lines.ok()) << with_lines.message;
  EXPECT_EQ(StartTagLines(bytes), with_lines.item_lines);
  EXPECT_EQ(static_cast<long>(with_lines.item_lines.size()), CountItems(root.item) + 1);
  // Asked for nothing, or failing, the load gives no lines.
  EXPECT_TRUE(LoadDatasetFile(dir.File("lines.xml"), root.item, false).item_lines.empty());
  WriteFile(dir.File("cut.xml"), bytes.substr(0, bytes.size() / 2));
  EXPECT_TRUE(LoadDatasetFile(dir.File("cut.xml"), root.item, false, true).item_lines.empty());
}

}  // namespace
}  // namespace rurirud::testing
