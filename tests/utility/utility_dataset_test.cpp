// Rurirud-utility on datasets that Rurirud's own writer produced, so that the
// two programs stay in step: titles come back from their encoding, and the
// section numbers match the item tree that Rurirud's reader loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "tests/support/quoted_csv.h"
#include "tests/support/test_files.h"
#include "tests/utility/utility_case.h"

namespace fs = std::filesystem;

namespace rurirud::testing {
namespace {

// The new item goes to the end of the parent's child chain, so the order of the calls is the order
// of the siblings, and with it their section numbers.
DataItem* AddItem(DataItem& parent, const std::string& title, std::initializer_list<int> documents,
                  const std::string& text) {
  auto* item = new DataItem;
  item->title = title;
  item->type = "TBD";
  item->text = text;
  for (int d : documents) item->documents[d] = 1;
  item->parent = &parent;
  // Holding the address of a link rather than an item lets an empty child list and a filled one
  // take the same path: the loop stops at the first null link, which may be parent.child itself.
  DataItem** link = &parent.child;
  while (*link != nullptr) link = &(*link)->next;
  *link = item;
  return item;
}

// A final newline adds no empty line at the end, and empty text gives no lines, so the result can
// be compared by index with one expected line per item.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// What --display shows for each item of `root`'s tree: indentation by depth
// and the section number in each of the three documents it belongs to, with
// the numbering rules of the utility (only items of a document count, and
// 30 levels at most).
std::vector<std::string> ExpectedDisplay(const DataItem& root) {
  std::vector<std::string> lines;
  // One counter for each open level of a document, outermost first. The last one counts the
  // siblings at the current level.
  struct Block {
    std::vector<int> numbers{0};
  };
  Block blocks[3];
  const int documents[3] = {kRequirements, kDesign, kVerification};
  const char* names[3] = {"SRD", "DD", "SVCP"};
  // Siblings are taken in the loop and only children by recursion, so the recursion is as deep as
  // the tree. The blocks are captured by reference and carry the counts through the whole walk.
  std::function<void(const DataItem&, int)> walk = [&](const DataItem& item, int level) {
    for (const DataItem* it = &item; it != nullptr; it = it->next) {
      std::string groups;
      for (int b = 0; b < 3; ++b) {
        // An item outside a document neither counts nor opens a level there, so its children go on
        // with the numbering around it. In the first test "Filter" lies under "Design", which is
        // not in the SRD: it becomes SRD 2, after "3 Requirements (SRD)", but DD 1.1.
        if (!it->documents[documents[b]]) continue;
        ++blocks[b].numbers.back();
        std::string number;
        for (size_t i = 0; i < blocks[b].numbers.size(); ++i) {
          number += (i ? "." : "") + std::to_string(blocks[b].numbers[i]);
        }
        groups += std::string(" (") + names[b] + " " + number + ")";
      }
      lines.push_back(std::string(static_cast<size_t>((level - 1) * 5), ' ') + "|" + groups);
      // The level is opened only after the item's own line is made, and with 0, because the first
      // child raises it to 1 before its number is put together.
      for (int b = 0; b < 3; ++b) {
        if (it->documents[documents[b]]) blocks[b].numbers.push_back(0);
      }
      if (it->child != nullptr) walk(*it->child, level + 1);
      // This closes exactly the levels opened above, so that the next sibling counts on from this
      // item's number. The size check keeps the outermost counter, which back() needs.
      for (int b = 0; b < 3; ++b) {
        if (it->documents[documents[b]] && blocks[b].numbers.size() > 1) blocks[b].numbers.pop_back();
      }
    }
  };
  walk(root, 1);
  return lines;
}

// The display lines with the element name replaced by "|".
std::vector<std::string> DisplayShape(const std::string& out) {
  // A line "     Design (DD 1)" becomes "     | (DD 1)". The first " (" is taken as the start of
  // the section groups, so the displayed name must not contain one itself.
  std::vector<std::string> shapes;
  for (const std::string& line : SplitLines(out)) {
    size_t name = line.find_first_not_of(' ');
    size_t groups = line.find(" (", name);
    shapes.push_back(line.substr(0, name) + "|" + (groups == std::string::npos ? "" : line.substr(groups)));
  }
  return shapes;
}

// The tree in memory serves as the reference: it is saved, the utility reads the file, and its
// output is compared with what the same tree gives in ExpectedDisplay.
TEST(UtilityOnWrittenDataset, DecodesTitlesAndNumbersAsTheItemTree) {
  TempDir dir("utility-written");
  RootItem root;
  root.item.title = "Fuel Quantity";
  root.item.type = "Fuel_Quantity";
  DataItem* reqs =
      AddItem(root.item, "3 Requirements (SRD)", {kRequirements}, "<trace>SYS-1, SYS-2</trace>\nThe gauge [SR1].");
  // The expected table has SR3, the label inside the trace block, and not SR4 after it. The
  // upper-case tag must count as a trace block too, and the title's punctuation must come back
  // unchanged.
  AddItem(*reqs, "Tom's gauge: 1/2 full, ok!", {kRequirements, kVerification}, "<TRACE>{[SR3]}SYS-3</TRACE> and [SR4]");
  AddItem(*reqs, "under_score \"quoted\" title", {kRequirements}, "<trace>A & B</trace> it shall read.");
  DataItem* design = AddItem(root.item, "Design", {kDesign}, "");
  AddItem(*design, "Filter", {kDesign, kRequirements}, "[SL1]");
  ASSERT_EQ(SafeSave(dir.File("fuel quantity.xml"), root.item), 0);

  // The program runs in the temporary directory, so the relative dataset name resolves there and
  // the matrix is read back from there.
  RunResult run =
      RunProgram({BinPath("Rurirud-utility"), "--display", "--trace-system", "fuel quantity.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(StripBanner(run.err));
  EXPECT_EQ(run.err, "");

  std::vector<std::string> lines = SplitLines(run.out);
  const std::vector<std::string> expected_display = ExpectedDisplay(root.item);
  // This must stop the test, since the loop below indexes lines by the expected count. More lines
  // may follow the tree; they are not compared.
  ASSERT_GE(lines.size(), expected_display.size());
  std::string display;
  for (size_t i = 0; i < expected_display.size(); ++i) display += lines[i] + "\n";
  EXPECT_EQ(DisplayShape(display), expected_display) << display;

  auto table = ReadQuotedCsv(ReadFile(dir.File("Rurirud-trace-system.csv")));
  ASSERT_TRUE(table.has_value());
  // Rows are compared in order and in full. Two names in one trace block make two rows, as SYS-1
  // and SYS-2 show.
  const CsvTable expected = {
      {"System Requirement", "High-Level Requirement", "Requirements Document Section",
       "Requirements Document Section Title"},
      {"SYS-1", "SRD [SR1]", "SRD 1", "3 Requirements (SRD)"},
      {"SYS-2", "SRD [SR1]", "SRD 1", "3 Requirements (SRD)"},
      {"SYS-3", "SRD [SR3]", "SRD 1.1", "Tom's gauge: 1/2 full, ok!"},
      // "&" in the trace text: no trace block, so the section is derived.
      {"(derived)", "SRD 1.2", "SRD 1.2", "under_score \"quoted\" title"},
      // "Filter" has no high-level label ([SL1] is not one) and no "shall": no row.
  };
  EXPECT_EQ(*table, expected);
}

// The example project that ships with Rurirud, when it is there.
std::vector<fs::path> ExampleDatasets() {
  std::vector<fs::path> found;
  const fs::path examples = fs::path(RURIRUD_SOURCE_DIR) / "examples";
  // The directory iterator would throw on a missing directory; an empty result lets the test skip
  // instead.
  if (!fs::exists(examples)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(examples)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml" && entry.path().filename().string()[0] != '.') {
      found.push_back(entry.path());
    }
  }
  return found;
}

TEST(UtilityOnExampleProject, WritesWellFormedMatricesWithTheTreesSections) {
  std::vector<fs::path> datasets = ExampleDatasets();
  if (datasets.empty()) GTEST_SKIP() << "no example project in examples/";
  for (const fs::path& dataset : datasets) {
    SCOPED_TRACE(dataset.string());
    RootItem root;
    if (LoadDataset(dataset.string(), root.item, false) != 0) continue;  // not a dataset file
    TempDir dir("utility-example");
    // Working on a copy keeps the matrices out of the source tree and gives every dataset a
    // directory of its own.
    WriteFile(dir.File("example.xml"), ReadFile(dataset.string()));
    RunResult run = RunProgram(
        {BinPath("Rurirud-utility"), "--display", "--trace", "--verify-section-range=.", "example.xml"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(StripBanner(run.err));
    EXPECT_EQ(run.err, "");

    // Here the reference is the tree that LoadDataset built from the same file, not one made by
    // hand.
    const std::vector<std::string> expected_display = ExpectedDisplay(root.item);
    std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_GE(lines.size(), expected_display.size());
    std::string display;
    for (size_t i = 0; i < expected_display.size(); ++i) display += lines[i] + "\n";
    EXPECT_EQ(DisplayShape(display), expected_display);

    const std::pair<const char*, size_t> matrices[] = {{"Rurirud-trace-design.csv", 2},
                                                       {"Rurirud-trace-design-full.csv", 4},
                                                       {"Rurirud-trace-system.csv", 4},
                                                       {"Rurirud-trace-verify.csv", 3}};
    for (const auto& [name, columns] : matrices) {
      auto table = ReadQuotedCsv(ReadFile(dir.File(name)));
      ASSERT_TRUE(table.has_value()) << name;
      ASSERT_FALSE(table->empty()) << name;
      // Only the shape is checked, as the contents depend on the example. The check for an empty
      // table above ensures that at least one row is looked at.
      for (const auto& row : *table) EXPECT_EQ(row.size(), columns) << name;
    }
    EXPECT_EQ(ReadFile(dir.File("Rurirud-trace-implement.csv")), "");
  }
}

}  // namespace
}  // namespace rurirud::testing
