// The objective tables beside the templates, read row by row; the objectives
// dataset items find through their template match; and the status computed
// from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/template_match.h"
#include "docgen/section_numbering.h"
#include "objectives/compliance.h"
#include "objectives/compliance_writers.h"
#include "objectives/framework_objectives.h"
#include "objectives/item_objectives.h"
#include "objectives/matrix_header.h"
#include "objectives/objective_table.h"
#include "tests/framework/dataset_build.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// One framework's expectations. `standard` is the name looked up with FindStandard, while `name`
// becomes part of the gtest name and so leaves out the hyphen. The two tables are compared
// separately, and each may hold any subset of the columns that CompareWithTestTable knows.
struct TableCase {
  const char* name;
  const char* standard;
  const char* test_table;      // the rows the framework's table must hold, under tests/framework
  const char* controls_table;  // their paragraphs and control categories per output, there too
  int rows;
};

// gtest finds this overload through the namespace of TableCase and uses it to show the parameter
// in its output. It must stay in the same namespace as the struct, or gtest falls back to a dump
// of the object's bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

const std::vector<TableCase>& TableCases() {
  // A function-local static is built on the first call, so the list is ready whenever the suite
  // below asks for its parameters.
  static const std::vector<TableCase> cases{
      {"DO178B", "DO-178B", "objectives-do178b.tsv", "controls-do178b.tsv", 66},
      {"DO254", "DO-254", "objectives-do254.tsv", "controls-do254.tsv", 43},
      {"DO178C", "DO-178C", "objectives-do178c.tsv", "controls-do178c.tsv", 71},
  };
  return cases;
}

// Splits on tabs alone, without quoting or escapes. An empty cell in the middle is kept ("a\t\tb"
// gives three fields), but an empty last cell is dropped ("a\tb\t" gives two). A test table
// therefore needs text in the last column of every row, or the column count check in
// CompareWithTestTable fails. A blank line becomes a row of no fields.
std::vector<std::vector<std::string>> ReadTsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, '\t')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// Fills `loaded` by reference because gtest's ASSERT macros need a function that returns void. A
// failed ASSERT leaves this helper only: the calling test is marked as failed but goes on with
// whatever `loaded` holds.
void LoadFramework(const std::string& name, FrameworkObjectives& loaded) {
  const Standard* standard = FindStandard(name);
  ASSERT_NE(standard, nullptr);
  std::string error;
  ASSERT_TRUE(LoadFrameworkObjectives(RURIRUD_BIN_DIR, *standard, loaded, error)) << error;
}

// The roles of an objective's carriers, each once: "plan procedure result".
std::string RoleSet(const Objective& objective) {
  std::string set;
  // The fixed order of this loop sets the order of the words, whatever the order in the objective.
  // Roles can repeat, since there is one per carrying item: result, plan, result comes out as the
  // plan name followed by the result name.
  for (CarrierRole role : {CarrierRole::kPlan, CarrierRole::kProcedure, CarrierRole::kResult}) {
    if (std::find(objective.roles.begin(), objective.roles.end(), role) == objective.roles.end()) continue;
    set += (set.empty() ? "" : " ") + std::string(RoleName(role));
  }
  return set;
}

// Holds no state of its own; it ties the parameter type to the TEST_P cases below, which then run
// once per framework.
class ObjectiveTableTest : public ::testing::TestWithParam<TableCase> {};

// Declared here because the first test uses it before its definition further down.
void CompareWithTestTable(const FrameworkObjectives& framework, const std::string& test_table);

// The "controls" column as the generator writes it.
std::string ControlsText(const Objective& objective) {
  std::string text;
  for (const DataItemControl& control : objective.controls) {
    // Outputs are joined with "; " and each is followed by its four categories, for levels A to D,
    // as in "SVCP=CC1/CC1/CC2/CC2; SVR=CC1/CC1/CC2/CC2".
    text += (text.empty() ? "" : "; ") + control.data_item + "=";
    for (size_t level = 0; level < 4; ++level) text += (level == 0 ? "" : "/") + control.category[level];
  }
  return text;
}

// Row by row, not only the totals: two objectives swapped would keep them.
TEST_P(ObjectiveTableTest, HoldsTheRowsOfItsTestTablesInOrder) {
  for (const char* test_table : {GetParam().test_table, GetParam().controls_table}) {
    SCOPED_TRACE(test_table);
    FrameworkObjectives framework;
    LoadFramework(GetParam().standard, framework);
    // EXPECT rather than ASSERT, so that a wrong total does not hide the comparison of the rows
    // that follows. This total is written in the test itself and so also catches a row dropped
    // from both the framework's table and the test table.
    EXPECT_EQ(static_cast<int>(framework.table.objectives.size()), GetParam().rows);
    CompareWithTestTable(framework, std::string(RURIRUD_SOURCE_DIR) + "/tests/framework/" + test_table);
  }
}

// A table written before the categories per output gives each output the row's category.
TEST(ObjectiveTable, WithoutControlsEachOutputHasTheCategoryOfTheRow) {
  // The table written here has neither a "paragraph" nor a "controls" column. The loader has to
  // split the output "SVCP, SVR" at the comma and give both parts the row's own CC1, CC1, CC2,
  // CC2, and it leaves the paragraph empty.
  TempDir dir("objectives-old");
  const std::string path = dir.File("old.objectives.tsv");
  WriteFile(path,
            "objective\tdescription\tlevel_a\tlevel_b\tlevel_c\tlevel_d\toutput\tcontrol_a\tcontrol_b\t"
            "control_c\tcontrol_d\titems\nA-6.1\tTest\tY\tY\tY\tY\tSVCP, SVR\tCC1\tCC1\tCC2\tCC2\tA/B\n");
  ObjectiveTable table;
  std::string error;
  // Must be an ASSERT: the lines below read objectives[0], which need not exist after a failed
  // load.
  ASSERT_TRUE(LoadObjectiveTable(path, table, error)) << error;
  EXPECT_EQ(ControlsText(table.objectives[0]), "SVCP=CC1/CC1/CC2/CC2; SVR=CC1/CC1/CC2/CC2");
  EXPECT_EQ(table.objectives[0].paragraph, "");
}

void CompareWithTestTable(const FrameworkObjectives& framework, const std::string& test_table) {
  const std::vector<std::vector<std::string>> expected = ReadTsv(test_table);
  // A file with a header alone, or an empty one, would leave the loop below with nothing to
  // compare.
  ASSERT_GT(expected.size(), 1u);
  const std::vector<std::string>& header = expected[0];
  // Guards the index below: row 0 of the file is the header, so file row n is objective n - 1, and
  // both lists must have the same length.
  ASSERT_EQ(framework.table.objectives.size(), expected.size() - 1);
  for (size_t row = 1; row < expected.size(); ++row) {
    const Objective& objective = framework.table.objectives[row - 1];
    SCOPED_TRACE("row " + std::to_string(row) + " " + objective.id);
    // Stops before a short row is read past its end by expected[row][column].
    ASSERT_EQ(expected[row].size(), header.size());
    for (size_t column = 0; column < header.size(); ++column) {
      const std::string& name = header[column];
      std::string actual;
      // The header cell picks the field, so columns may come in any order. For the level and
      // control columns the letter after the prefix gives the index: "level_c" has 'c' at position
      // 6, so index 2. "controls" does not match the prefix "control_", because its eighth
      // character is 's', and reaches its own branch.
      if (name == "objective")
        actual = objective.id;
      else if (name == "output")
        actual = objective.output;
      else if (name == "confidence")
        actual = objective.confidence;
      else if (name == "do178b")
        actual = objective.do178b;
      else if (name.rfind("level_", 0) == 0)
        actual = std::string(1, objective.levels[name[6] - 'a']);
      else if (name.rfind("control_", 0) == 0)
        actual = objective.control[name[8] - 'a'];
      else if (name == "roles")
        actual = RoleSet(objective);
      else if (name == "paragraph")
        actual = objective.paragraph;
      else if (name == "controls")
        actual = ControlsText(objective);
      else
        ADD_FAILURE() << "unknown column " << name;
      // For an unknown column `actual` is still empty here, so a second failure usually follows
      // the one just added.
      EXPECT_EQ(actual, expected[row][column]) << name;
    }
    EXPECT_FALSE(objective.description.empty());
    EXPECT_FALSE(objective.items.empty()) << "no item carries it";
    // Roles run parallel to items: there is one role for each carrying item, which is why RoleSet
    // has to remove repeats.
    EXPECT_EQ(objective.roles.size(), objective.items.size());
  }
}

// Every item the table names exists in the template, by its chain of types.
TEST_P(ObjectiveTableTest, NamesOnlyItemsOfItsTemplate) {
  FrameworkObjectives framework;
  LoadFramework(GetParam().standard, framework);
  std::vector<std::string> chains;
  // Collects the type chain of each item below the template root. The table names its items by the
  // same chains, so a type renamed in the template but not in the table shows up here, together
  // with the objective it belongs to.
  for (const DataItem* item : ItemsBelow(framework.template_root.item)) chains.push_back(TypeChain(*item));
  for (const Objective& objective : framework.table.objectives) {
    for (const std::string& chain : objective.items) {
      EXPECT_NE(std::find(chains.begin(), chains.end(), chain), chains.end()) << objective.id << ": " << chain;
    }
  }
}

// The lambda turns the parameter into the test name suffix. gtest accepts only letters, digits and
// underscores there and needs each name to be unique, hence "DO178B" and not "DO-178B".
INSTANTIATE_TEST_SUITE_P(Frameworks, ObjectiveTableTest, ::testing::ValuesIn(TableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The published totals per level A to D: objectives, and those with independence.
TEST(ObjectiveTable, PublishedTotalsOfTheLevels) {
  struct Totals {
    const char* standard;
    std::vector<int> applicable, independent;
  };
  // Both lists run from level A to D. DO-178B at level C, for example, has 57 applicable
  // objectives, 2 of them with independence.
  const Totals cases[] = {
      {"DO-178B", {66, 65, 57, 28}, {25, 14, 2, 2}},
      {"DO-178C", {71, 69, 62, 26}, {30, 18, 5, 2}},
  };
  for (const Totals& totals : cases) {
    SCOPED_TRACE(totals.standard);
    FrameworkObjectives framework;
    LoadFramework(totals.standard, framework);
    std::vector<int> applicable(4, 0), independent(4, 0);
    for (const Objective& objective : framework.table.objectives) {
      for (int level = 0; level < 4; ++level) {
        // Each comparison adds 0 or 1. An 'I' is also not '-', so an objective with independence
        // counts in both totals, a 'Y' only in the first, and a '-' in neither.
        applicable[level] += objective.levels[level] != '-';
        independent[level] += objective.levels[level] == 'I';
      }
    }
    EXPECT_EQ(applicable, totals.applicable);
    EXPECT_EQ(independent, totals.independent);
  }
}

// One malformed table. Empty `contents` stands for a file that is not there, because the test then
// skips writing it.
struct BadTable {
  const char* name;
  std::string contents;
  std::string cause;  // part of the error after "FILE:"
};

void PrintTo(const BadTable& c, std::ostream* os) { *os << c.name; }

class BadObjectiveTableTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadObjectiveTableTest, IsRefusedNamingTheFileAndTheCause) {
  TempDir dir("objectives-bad");
  const std::string path = dir.File("table.objectives.tsv");
  // The case "Missing" leaves the path without a file, so that opening it fails.
  if (!GetParam().contents.empty()) WriteFile(path, GetParam().contents);
  ObjectiveTable table;
  std::string error;
  EXPECT_FALSE(LoadObjectiveTable(path, table, error));
  // rfind with position 0 looks at the start alone: the error must begin with the path, not merely
  // mention it.
  EXPECT_EQ(error.rfind(path, 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().cause), std::string::npos) << error;
}

// Seven columns. The row of the case "ShortRow" has three cells, which gives "3 columns where the
// header has 7".
const std::string kHeader = "objective\tdescription\tlevel_a\tlevel_b\tlevel_c\tlevel_d\titems\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadObjectiveTableTest,
    ::testing::Values(BadTable{"Missing", "", "cannot be opened"},
                      BadTable{"NoItemsColumn", "objective\tdescription\tlevel_a\tlevel_b\tlevel_c\tlevel_d\n",
                               ":1: the header has no column \"items\""},
                      BadTable{"BadLevel", kHeader + "A-1.1\tPlan\tY\tX\tY\tY\tA/B\n", ":2: level_b of A-1.1"},
                      BadTable{"ShortRow", kHeader + "A-1.1\tPlan\tY\n", ":2: 3 columns where the header has 7"},
                      BadTable{"Twice", kHeader + "A-1.1\tP\tY\tY\tY\tY\tA\nA-1.1\tP\tY\tY\tY\tY\tB\n",
                               ":3: objective A-1.1 appears twice"},
                      BadTable{"NoRows", kHeader, "holds no objective"},
                      BadTable{"BadControls",
                               "objective\tdescription\tlevel_a\tlevel_b\tlevel_c\tlevel_d\titems\tcontrols\n"
                               "A-1.1\tP\tY\tY\tY\tY\tA\tPSAC=CC1/CC1/CC1\n",
                               ":2: the controls of A-1.1 are \"PSAC=CC1/CC1/CC1\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ template match

std::vector<std::string> Ids(const std::vector<int>& indexes, const ObjectiveTable& table) {
  // Turns positions in table.objectives into ids, so that expectations and failure messages show
  // "A-2.1" and not a bare index.
  std::vector<std::string> ids;
  for (int index : indexes) ids.push_back(table.objectives[static_cast<size_t>(index)].id);
  return ids;
}

TEST(ItemObjectives, TemplateItemsCarryTheirOwnObjectivesAndGroupsWhatTheirChildrenDoNot) {
  FrameworkObjectives framework;
  LoadFramework("DO-178B", framework);
  const DataItem& root = framework.template_root.item;
  const DataItem* requirement =
      FindByTitles(root, {"Software Requirements Data", "High-Level Requirements", "High-Level Requirement"});
  ASSERT_NE(requirement, nullptr);
  // The requirement is the output of; its reviews (A-3.x) are met by verification results.
  EXPECT_EQ(Ids(ObjectivesOfItem(*requirement, root, framework.table), framework.table),
            (std::vector<std::string>{"A-2.1"}));
  // Searched from the requirement, not from the root: the test case is an item below it, yet it
  // has its own objectives and does not repeat the A-2.1 of its parent.
  const DataItem* test_case = FindByTitles(*requirement, {"Test Case"});
  ASSERT_NE(test_case, nullptr);
  EXPECT_EQ(Ids(ObjectivesOfItem(*test_case, root, framework.table), framework.table),
            (std::vector<std::string>{"A-6.1", "A-6.2", "A-7.3"}));
  // The document groups carry nothing; neither does the front matter.
  EXPECT_TRUE(ObjectivesOfItem(*FindByTitles(root, {"Software Requirements Data"}), root, framework.table).empty());
  // root.child is the first item of the template, the front matter.
  EXPECT_TRUE(ObjectivesOfItem(*root.child, root, framework.table).empty());
  const DataItem* mcdc = FindByTitles(root, {"Software Verification Plan", "Verification Methods",
                                             "Structural Coverage Analysis", "Modified Condition/Decision Coverage"});
  ASSERT_NE(mcdc, nullptr);
  EXPECT_EQ(Ids(ObjectivesOfItem(*mcdc, root, framework.table), framework.table), (std::vector<std::string>{"A-7.5"}));
}

TEST(ItemObjectives, ADatasetMadeBeforeTheTablesFindsThemAndAddedItemsInheritTheirParents) {
  FrameworkObjectives framework;
  LoadFramework("DO-178B", framework);
  RootItem dataset;
  const std::string path = std::string(RURIRUD_SOURCE_DIR) + "/tests/objectives/data/made-before-objectives.xml";
  ASSERT_EQ(LoadDataset(path, dataset.item, false), 0);
  const DataItem& templates = framework.template_root.item;
  // The title is "Fuel Mass" here, while the template's item in the same group is called
  // "High-Level Requirement". The item must still get A-2.1, so the match cannot depend on the
  // title.
  const DataItem* requirement =
      FindByTitles(dataset.item, {"Software Requirements Data", "High-Level Requirements", "Fuel Mass"});
  ASSERT_NE(requirement, nullptr);
  const std::vector<std::string> own = Ids(ObjectivesOfItem(*requirement, templates, framework.table), framework.table);
  EXPECT_EQ(own, (std::vector<std::string>{"A-2.1"}));
  const DataItem* added = FindByTitles(*requirement, {"TBD"});
  ASSERT_NE(added, nullptr);
  // Shows first that the added item has no template match of its own. Its objectives in the next
  // check can then come only from its parent.
  EXPECT_EQ(FindTemplateMatch(*added, templates), nullptr);
  EXPECT_EQ(Ids(ObjectivesOfItem(*added, templates, framework.table), framework.table), own);
  const DataItem* unknown = FindByTitles(dataset.item, {"Old Appendix"});
  ASSERT_NE(unknown, nullptr);
  // This item is unknown to the template and has no parent to inherit from that carries
  // objectives, so the result is empty and not an error.
  EXPECT_TRUE(ObjectivesOfItem(*unknown, templates, framework.table).empty());
}

// ------------------------------------------------------------ status

ComplianceReport StatusOf(const std::string& dataset_path, const std::string& standard_name, char level,
                          FrameworkObjectives& framework, RootItem& dataset) {
  // The framework comes first because its standard supplies the DO-254 mode needed both to load
  // the dataset and to compute the status. Sections are numbered before the computation so that
  // the report can cite them, as in "SRD 1.1". The caller owns `framework` and needs its table
  // afterwards, since report entries refer to objectives by index.
  LoadFramework(standard_name, framework);
  EXPECT_EQ(LoadDataset(dataset_path, dataset.item, framework.standard->do254_mode), 0) << dataset_path;
  NumberSections(dataset.item);
  return ComputeCompliance(dataset.item, framework.template_root.item, framework.table, level,
                           framework.standard->do254_mode);
}

const ObjectiveCompliance& Entry(const ComplianceReport& report, const ObjectiveTable& table, const std::string& id) {
  for (const ObjectiveCompliance& entry : report.objectives) {
    if (table.objectives[static_cast<size_t>(entry.objective)].id == id) return entry;
  }
  // The result is a reference, so the fallback has to outlive the call. An unknown id is recorded
  // as a failure, and the test goes on with an empty entry instead of a dangling one.
  static const ObjectiveCompliance none;
  ADD_FAILURE() << "no objective " << id;
  return none;
}

TEST(Compliance, AnUntouchedTemplateHasEveryApplicableObjectiveAsAPlaceholder) {
  for (char level : {'A', 'B', 'C', 'D'}) {
    SCOPED_TRACE(std::string("level ") + level);
    FrameworkObjectives framework;
    RootItem dataset;
    const ComplianceReport report =
        StatusOf(std::string(RURIRUD_BIN_DIR) + "/.template.xml", "DO-178B", level, framework, dataset);
    // Indexed by level - 'A': level 'C' gives index 2, so 57 applicable objectives, and the check
    // further down then expects 66 - 57 = 9 that are not applicable.
    const int expected[] = {66, 65, 57, 28};
    EXPECT_EQ(report.applicable, expected[level - 'A']);
    EXPECT_EQ(report.placeholder, report.applicable);
    EXPECT_EQ(report.addressed, 0);
    EXPECT_EQ(report.missing, 0);
    EXPECT_EQ(report.not_applicable, 66 - report.applicable);
    // Each document must have sections and open TBD marks but nothing counted as written: the
    // template's own text may not pass for the author's work.
    for (const DocumentProgress& document : report.documents) {
      EXPECT_GT(document.sections, 0);
      EXPECT_EQ(document.written, 0);
      EXPECT_GT(document.tbd, 0);
    }
  }
}

TEST(Compliance, WrittenTextAddressesAnObjectiveAndPruningMakesItMissing) {
  FrameworkObjectives framework;
  RootItem dataset;
  const std::string path = std::string(RURIRUD_SOURCE_DIR) + "/tests/objectives/data/made-before-objectives.xml";
  ComplianceReport report = StatusOf(path, "DO-178B", 'B', framework, dataset);
  // The requirement has text: what it carries is addressed; its test case
  // still says TBD, so testing is a placeholder; most objectives have no item
  // here. The requirement is what the review of looks at, not its
  // evidence: with no verification results, A-3.1 is missing.
  EXPECT_EQ(Entry(report, framework.table, "A-2.1").status, ObjectiveStatus::kAddressed);
  EXPECT_EQ(Entry(report, framework.table, "A-3.1").status, ObjectiveStatus::kMissing);
  EXPECT_EQ(Entry(report, framework.table, "A-6.1").status, ObjectiveStatus::kPlaceholder);
  EXPECT_EQ(Entry(report, framework.table, "A-7.3").status, ObjectiveStatus::kPlaceholder);
  EXPECT_EQ(Entry(report, framework.table, "A-8.1").status, ObjectiveStatus::kMissing);
  // The design says there are no derived low-level requirements: its group
  // answers for the items below it that the author removed.
  EXPECT_EQ(Entry(report, framework.table, "A-2.5").status, ObjectiveStatus::kAddressed);
  EXPECT_EQ(CarryingSections(Entry(report, framework.table, "A-2.5"), false),
            (std::vector<std::string>{"SDD 2", "SVCP 2"}));
  // Of the 66 objectives 65 apply at level B, and A-7.5 is the one that does not. It has to be
  // reported as not applicable rather than missing, although nothing in this test looks for its
  // evidence.
  EXPECT_EQ(Entry(report, framework.table, "A-7.5").status, ObjectiveStatus::kNotApplicable);
  EXPECT_EQ(Entry(report, framework.table, "A-7.5").applicability, '-');
  EXPECT_EQ(Entry(report, framework.table, "A-3.1").applicability, 'I');
  // The three statuses must add up to the applicable objectives: none may be counted twice or left
  // out, and those not applicable stay outside the sum.
  EXPECT_EQ(report.addressed + report.placeholder + report.missing, report.applicable);
  EXPECT_EQ(
      CarryingSections(Entry(report, framework.table, "A-2.1"), false),
      (std::vector<std::string>{"SRD 1.1", "SDD 1.1", "SVCP 1.1", "SRD 1.1.1", "SRD 2"}));  // the added item inherits
}

// The seven columns the matrix always had, then the table, paragraph,
// control categories, sections by role and the flags; rows in table order.
TEST(Compliance, CsvKeepsItsFirstColumnsAndAddsTheMatrixColumnsInTableOrder) {
  FrameworkObjectives framework;
  RootItem dataset;
  const std::string path = std::string(RURIRUD_SOURCE_DIR) + "/tests/objectives/data/made-before-objectives.xml";
  const ComplianceReport report = StatusOf(path, "DO-178B", 'D', framework, dataset);
  const std::string csv = ComplianceCsv(report, framework.table);
  // The header must stand at the very start of the text. Fields are quoted and lines end in
  // "\r\n", so the expected strings here and below include both.
  EXPECT_EQ(csv.rfind("\"Objective\",\"Description\",\"Applicability\",\"Output\",\"Sections\",\"Status\","
                      "\"Evidence\",\"Table\",\"Paragraph\",\"Control Categories\",\"Plan Sections\","
                      "\"Procedure Sections\",\"Result Sections\",\"To Confirm\",\"Independence Shown\","
                      "\"Open Problem Reports\"\r\n",
                      0),
            0u);
  // Whole lines, so a change in any column shows. They are listed in table order, in which A-10.3
  // comes after A-7.5; sorted as text it would come before A-3.6.
  const char* rows[] = {
      // Uncertain: flagged in its own column, the description as it is.
      "\"A-3.6\",\"High-level requirements are traceable to the system requirements\",\"Y\",\"SVR\",\"\","
      "\"missing\",\"missing\",\"A-3\",\"6.3.1f\",\"SVR CC2\",\"\",\"\",\"\",\"yes\",\"no\",\"-\"\r\n",
      // Each output its own category at D: the SVCP is CC2 there, as the results are.
      "\"A-6.1\",\"Executable object code complies with the high-level requirements\",\"Y\",\"SVCP, SVR\","
      "\"SVCP 1.1.1\",\"placeholder\",\"placeholder\",\"A-6\",\"6.4.2.1; 6.4.3\",\"SVCP CC2; SVR CC2\",\"\","
      "\"SVCP 1.1.1\",\"\",\"no\",\"no\",\"-\"\r\n",
      "\"A-7.5\",\"Modified condition/decision coverage is achieved\",\"-\",\"SVR\",\"\",\"not applicable\","
      "\"not applicable\",\"A-7\",\"6.4.4.2\",\"\",\"\",\"\",\"\",\"no\",\"-\",\"-\"\r\n",
      "\"A-10.3\",\"Compliance substantiation provided\",\"Y\",\"SAS, SCI\",\"\",\"missing\",\"missing\",\"A-10\","
      "\"9.2\",\"SAS CC1; SCI CC1\",\"\",\"\",\"\",\"no\",\"no\",\"-\"\r\n",
  };
  size_t previous = 0;
  for (const char* row : rows) {
    const size_t at = csv.find(row);
    EXPECT_NE(at, std::string::npos) << row << "\n" << csv;
    EXPECT_GT(at, previous) << "in table order: " << row;
    // A row that was not found keeps the previous position. Storing npos, the largest size_t,
    // would make the order check fail for each row after it as well.
    previous = at == std::string::npos ? previous : at;
  }
}

// The article's header names the matrix, the dataset and its checksum, the
// level, the date and the people of the front matter; the objectives come
// in one table per table of the standard, and the article is valid DocBook.
TEST(Compliance, ArticleHeaderBlockAndOneTablePerTableOfTheStandard) {
  TempDir dir("compliance-header");
  std::string text = ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/tests/objectives/data/made-before-objectives.xml");
  const std::string front =
      " <Project_Overall_Information HINT=\"Title_page\" BD=\"N2\">\n"
      "  <Author HINT=\"Who\" BD=\"N2\">A. Writer</Author>\n"
      "  <Approved_By HINT=\"Who_approves\" BD=\"N2\">B. Checker</Approved_By>\n"
      " </Project_Overall_Information>\n";
  // Inserts the front matter right after the first line, so that it becomes the first item of the
  // dataset. This relies on the data file having its opening tag alone on that line.
  text.insert(text.find('\n') + 1, front);
  const std::string path = dir.File("small.xml");
  WriteFile(path, text);
  FrameworkObjectives framework;
  RootItem dataset;
  const ComplianceReport report = StatusOf(path, "DO-178B", 'D', framework, dataset);
  ComplianceContext context;
  context.standard = "DO-178B";
  // The date is passed in, so the result does not depend on the day the test runs. The identifier
  // combines the file name without its extension and the level: small.xml at D gives
  // "small-compliance-D".
  context.header = MakeMatrixHeader(path, dataset.item, 'D', "2026-12-31");
  EXPECT_EQ(context.header.identifier, "small-compliance-D");
  EXPECT_EQ(context.header.prepared_by, "A. Writer");
  EXPECT_EQ(context.header.approved_by, "B. Checker");
  const std::string baseline = context.header.baseline;
  // The byte count is taken from the text just written, so the baseline must describe the file on
  // disk and not the loaded items. The checksum has eight lowercase hexadecimal digits.
  EXPECT_TRUE(std::regex_match(baseline, std::regex("CRC-32 [0-9a-f]{8} of " + std::to_string(text.size()) + " bytes")))
      << baseline;
  // From here on the file differs from the one the header was made from. The article below must
  // still show the baseline kept in `context`, which proves that it is not computed again while
  // writing.
  WriteFile(path, text + " ");
  EXPECT_NE(FileBaseline(path), baseline) << "one byte more is another baseline";
  // A file that cannot be read gives an empty baseline rather than a checksum of nothing.
  EXPECT_EQ(FileBaseline(dir.File("none.xml")), "");

  const std::string article = ComplianceDocbook(report, framework.table, context);
  for (const char* shown :
       {"<entry>Matrix identifier</entry><entry>small-compliance-D</entry>", "<entry>Dataset</entry><entry>small.xml",
        "<entry>Level</entry><entry>D</entry>", "<entry>Date</entry><entry>2026-12-31</entry>",
        "<entry>Prepared by</entry><entry>A. Writer</entry>", "<entry>Approved by</entry><entry>B. Checker</entry>",
        "<title>A-1: Software planning process</title>", "<title>A-10: Certification liaison process</title>",
        "<entry>6.3.1f</entry>", "<entry>SVCP CC2; SVR CC2</entry>"}) {
    EXPECT_NE(article.find(shown), std::string::npos) << shown;
  }
  EXPECT_NE(article.find("<entry>Baseline</entry><entry>" + baseline + "</entry>"), std::string::npos);
  size_t tables = 0;
  // Counts the matrix tables by their role attribute, searching again one character after each
  // hit. Ten are expected, one for each of the tables A-1 to A-10 of DO-178B.
  for (size_t at = article.find("role=\"compliance-matrix\""); at != std::string::npos;
       at = article.find("role=\"compliance-matrix\"", at + 1)) {
    ++tables;
  }
  EXPECT_EQ(tables, 10u);
  const std::string file = dir.File("matrix.xml");
  WriteFile(file, article);
  // The validator returns its complaints as text, so comparing with an empty string prints them
  // when the article is not valid.
  EXPECT_EQ(ValidateDocbookFile(file), "");
}

}  // namespace
}  // namespace rurirud::testing
