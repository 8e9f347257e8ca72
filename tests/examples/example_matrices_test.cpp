// The trace matrices of the example projects, written by the real utility
// with the command the README gives for each, against what the examples say
// themselves: the labels in the trace blocks of their test cases, the design
// items below each requirement item, and the system requirements in the
// requirement items' trace blocks.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "docgen/section_numbering.h"
#include "docgen/trace_notes.h"
#include "tests/framework/dataset_build.h"
#include "tests/support/quoted_csv.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Checks the matrix files from two independent sides. ReadmeArguments digs the command out of the
// README, the test runs it in a temporary folder, and Matrix reads back each CSV without its
// header. On the other side the same dataset is loaded and numbered, and ExpectedRows derives the
// rows from the item tree. LabelledRows then reduces a written matrix to the rows with labelled
// requirements, and both sides are compared as multisets, so row order is irrelevant but a
// repeated row counts. The do254 flag picks the document names and is passed on to the dataset
// reader.
struct MatrixCase {
  const char* name;  // folder and file stem under examples/
  bool do254;
};

// GoogleTest finds this by argument-dependent lookup and prints the example's name as the
// parameter in its messages.
void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

std::string ExamplePath(const MatrixCase& e) {
  return std::string(RURIRUD_SOURCE_DIR) + "/examples/" + e.name + "/" + e.name + ".xml";
}

// The words of a shell command line; single quotes group and are removed.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // `any` records that a word has begun, even an empty one: '' yields an empty word, while a run
  // of spaces yields none. For example, a 'b c' gives the two words a and b c.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '\'') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The utility's arguments of the README command for the example, without
// the program and the dataset path.
std::vector<std::string> ReadmeArguments(const MatrixCase& e) {
  std::istringstream readme(ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/README.md"));
  // The leading slash makes the whole file name match, not just the end of a longer one.
  const std::string dataset = std::string("/") + e.name + ".xml";
  for (std::string line; std::getline(readme, line);) {
    std::vector<std::string> words = ShellWords(line);
    // The size test comes first because front() and back() need a word to exist, and blank lines
    // have none. Each README line is judged alone, so program and dataset path must stand on the
    // same line.
    if (words.size() < 2 || words.front().find("Rurirud-utility") == std::string::npos) continue;
    const std::string& last = words.back();
    if (last.size() < dataset.size() || last.compare(last.size() - dataset.size(), dataset.size(), dataset) != 0) {
      continue;
    }
    return std::vector<std::string>(words.begin() + 1, words.end() - 1);
  }
  // An empty result means no command was found; the test asserts against it before running
  // anything.
  return {};
}

using Rows = std::multiset<std::vector<std::string>>;

bool IsRequirementItem(const DataItem& item) {
  return item.type == "TBD_High-Level_Requirement" || item.type == "TBD_Derived_Requirement" ||
         item.type == "TBD_Hardware_Requirement";
}
bool IsDesignItem(const DataItem& item) {
  return item.type == "TBD_Low-Level_Requirement" || item.type == "TBD_Design_Element" ||
         item.type == "TBD_Derived_Low-Level_Requirement";
}

std::string WithoutTrace(const std::string& text) {
  const size_t open = text.find("<trace>");
  if (open == std::string::npos) return text;
  const size_t close = text.find("</trace>", open);
  // The 8 is the length of "</trace>". Only the first block is cut out; an unterminated one takes
  // the rest of the text with it.
  return close == std::string::npos ? text.substr(0, open) : text.substr(0, open) + text.substr(close + 8);
}

std::vector<std::string> Labels(const std::string& text) {
  static const std::regex label("\\[S[RL][0-9]+\\]");
  std::vector<std::string> labels;
  // Labels keep their brackets, and one that occurs twice is returned twice.
  for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) labels.push_back(it->str());
  return labels;
}

std::vector<std::string> TraceItems(const DataItem& item) {
  std::string_view trace;
  std::vector<std::string> items;
  if (!TraceText(item.text, trace)) return items;
  std::string rest(trace);
  // The bound is inclusive so that the piece after a trailing comma is still visited: "a," gives
  // "a" and an empty string. After the last piece, start is one past the size and the loop ends.
  for (size_t start = 0; start <= rest.size();) {
    size_t comma = rest.find(',', start);
    if (comma == std::string::npos) comma = rest.size();
    std::string piece = rest.substr(start, comma - start);
    piece.erase(0, piece.find_first_not_of(" \t\n"));
    piece.erase(piece.find_last_not_of(" \t\n") + 1);
    items.push_back(piece);
    start = comma + 1;
  }
  return items;
}

// The rows the example's own items call for, in each matrix; only rows of
// labelled requirements, the ones the example's trace blocks speak about.
struct Expected {
  // Column order matters, since the rows are compared whole. The verify rows hold label, section
  // and test section; design holds two labels; design_full holds label and section of both sides;
  // system puts the system requirement first.
  Rows verify, design, design_full, system;
  std::set<std::string> derived_low;  // a derived low-level requirement's label and section: no requirement above it
};

Expected ExpectedRows(const DataItem& root, const MatrixCase& e) {
  const std::string R = e.do254 ? "HRD" : "SRD", D = e.do254 ? "HDRD" : "SDD", V = e.do254 ? "HTPR" : "SVCP";
  Expected expected;
  std::set<std::string> covered;
  // Climbs from the test case to the nearest requirement or design item that holds the label
  // outside its trace block. A low-level requirement that merely traces to [SR1] is thus passed
  // over in favour of the item that carries [SR1].
  auto owner_of = [&](const DataItem& test, const std::string& label) -> const DataItem* {
    for (const DataItem* up = test.parent; up != nullptr; up = up->parent) {
      if ((IsRequirementItem(*up) || IsDesignItem(*up)) && WithoutTrace(up->text).find(label) != std::string::npos) {
        return up;
      }
    }
    return nullptr;
  };
  for (const DataItem* item : ItemsBelow(root)) {
    if (item->type == "TBD_Test_Case" && item->text != "TBD") {
      for (const std::string& label : TraceItems(*item)) {
        const DataItem* owner = owner_of(*item, label);
        if (owner == nullptr) {
          ADD_FAILURE() << item->title << " verifies " << label << ", which no item above it holds";
          continue;
        }
        const bool design = IsDesignItem(*owner);
        const std::string doc = design ? D : R;
        // A test case naming [SR1], with the owner in section 3.1 and the test in section 4.2,
        // gives "SRD [SR1]", "SRD 3.1", "SVCP section 4.2".
        expected.verify.insert({doc + " " + label, doc + " " + owner->section_numbers[design ? kDesign : kRequirements],
                                V + " section " + item->section_numbers[kVerification]});
        covered.insert(label);
      }
    }
  }
  // This needs a second pass: whether a label gets a "(none)" row is known only once every test
  // case has added its labels to `covered`.
  for (const DataItem* item : ItemsBelow(root)) {
    if (item->type == "TBD_Derived_Low-Level_Requirement") {
      // Both forms are stored because the design matrix names its partner by label and the full
      // one by section.
      expected.derived_low.insert(D + " " + item->section_numbers[kDesign]);
      for (const std::string& label : Labels(WithoutTrace(item->text))) expected.derived_low.insert(D + " " + label);
    }
    if (!IsRequirementItem(*item) && !IsDesignItem(*item)) continue;
    const bool design = IsDesignItem(*item);
    const std::string doc = design ? D : R;
    const std::string section = item->section_numbers[design ? kDesign : kRequirements];
    for (const std::string& label : Labels(WithoutTrace(item->text))) {
      if (covered.count(label) == 0) expected.verify.insert({doc + " " + label, doc + " " + section, "(none)"});
      // Design items take part in the verify rows only; the design and system rows start from
      // requirements.
      if (design) continue;
      int designs = 0;
      // Only direct children are paired, each of their labels with each label of the requirement:
      // two labels above and three below give six rows.
      for (const DataItem* child = item->child; child != nullptr; child = child->next) {
        if (!IsDesignItem(*child)) continue;
        for (const std::string& low : Labels(WithoutTrace(child->text))) {
          ++designs;
          expected.design.insert({R + " " + label, D + " " + low});
          expected.design_full.insert(
              {R + " " + label, R + " " + section, D + " " + low, D + " " + child->section_numbers[kDesign]});
        }
      }
      // Counts labels, not children, so a requirement whose design children carry no label also
      // gets the "(none)" rows.
      if (designs == 0) {
        expected.design.insert({R + " " + label, "(none)"});
        expected.design_full.insert({R + " " + label, R + " " + section, "(none)", "(none)"});
      }
      for (const std::string& system : TraceItems(*item)) {
        expected.system.insert({system, R + " " + label, R + " " + section, item->title});
      }
    }
  }
  return expected;
}

CsvTable Matrix(const TempDir& dir, const std::string& name) {
  std::optional<CsvTable> table = ReadQuotedCsv(ReadFile(dir.File(name)));
  if (!table || table->empty()) {
    ADD_FAILURE() << name << " is missing or no quoted CSV";
    return {};
  }
  table->erase(table->begin());  // the header
  return *table;
}

// Tells LabelledRows that the matrix has no partner column to check.
constexpr size_t kNoPartner = static_cast<size_t>(-1);

// The rows whose requirement column holds a label; every other row must
// not name a test case or a design item in `partner_column` other than a
// derived low-level requirement (which has no requirement), or something
// was paired by accident.
Rows LabelledRows(const CsvTable& table, size_t requirement_column, size_t partner_column,
                  const std::set<std::string>& derived_low = {}) {
  Rows rows;
  for (const std::vector<std::string>& row : table) {
    // Column indexes are checked before use; a short row fails the test but the remaining rows are
    // still examined.
    if (row.size() <= requirement_column || (partner_column != kNoPartner && row.size() <= partner_column)) {
      ADD_FAILURE() << "short row";
      continue;
    }
    if (row[requirement_column].find("[S") != std::string::npos) {
      rows.insert(row);
    } else if (partner_column != kNoPartner && row[partner_column] != "(none)" &&
               derived_low.count(row[partner_column]) == 0) {
      ADD_FAILURE() << "unlabelled requirement " << row[requirement_column] << " paired with " << row[partner_column];
    }
  }
  return rows;
}

class ExampleMatrixTest : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ExampleMatrixTest, ReadmeCommandGivesTheExamplesOwnTraceRows) {
  const MatrixCase& e = GetParam();
  const std::vector<std::string> arguments = ReadmeArguments(e);
  ASSERT_FALSE(arguments.empty()) << "no Rurirud-utility command for " << e.name << " in README.md";

  TempDir dir("example-matrices");
  std::vector<std::string> argv{BinPath("Rurirud-utility")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back(ExamplePath(e));
  RunResult run = RunProgram(argv, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;

  RootItem root;
  ASSERT_EQ(LoadDataset(ExamplePath(e), root.item, e.do254), 0);
  // ExpectedRows copies section numbers into its rows, so the numbering has to come first.
  NumberSections(root.item);
  const Expected expected = ExpectedRows(root.item, e);
  // Guards against a comparison that would pass because both sides are nearly empty.
  ASSERT_GE(expected.verify.size(), 3u);

  EXPECT_EQ(LabelledRows(Matrix(dir, "Rurirud-trace-verify.csv"), 0, 2), expected.verify);
  EXPECT_EQ(LabelledRows(Matrix(dir, "Rurirud-trace-design.csv"), 0, 1, expected.derived_low), expected.design);
  EXPECT_EQ(LabelledRows(Matrix(dir, "Rurirud-trace-design-full.csv"), 0, 3, expected.derived_low),
            expected.design_full);
  // The requirement is in column 1 here, behind the system requirement.
  EXPECT_EQ(LabelledRows(Matrix(dir, "Rurirud-trace-system.csv"), 1, kNoPartner), expected.system);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleMatrixTest,
                         ::testing::Values(MatrixCase{"fuel-quantity", false}, MatrixCase{"pump-controller", true},
                                           MatrixCase{"brake-temperature", false}),
                         [](const auto& info) {
                           // GoogleTest allows no hyphens in test names, hence the mapping. Any
                           // other example would fall through to the last name, and duplicate
                           // names are rejected, so a new case needs its own branch.
                           const std::string name = info.param.name;
                           return std::string(name == "fuel-quantity"     ? "FuelQuantity"
                                              : name == "pump-controller" ? "PumpController"
                                                                          : "BrakeTemperature");
                         });

}  // namespace
}  // namespace rurirud::testing
