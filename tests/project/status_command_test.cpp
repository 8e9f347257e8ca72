// `Rurirud-project status`: the summary and the compliance matrix of the examples at every level,
// the CSV read strictly, the DocBook article validated, and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "objectives/objective_table.h"
#include "tests/project/project_test_util.h"
#include "tests/support/dataset_xml.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/quoted_csv.h"

namespace rurirud {
namespace {

using testing::CopyFile;
using testing::FileExists;
using testing::ReadFile;
using testing::RunProject;
using testing::RunResult;
using testing::SourcePath;
using testing::TempDir;
using testing::WriteFile;

struct StatusCase {
  const char* name;
  const char* dataset;    // below examples/
  const char* table;      // the framework's objective table, in the build's bin folder
  const char* reference;  // the Annex A reference table below tests/framework/reference/; "" for DO-254
  char level;
};

// GoogleTest finds this overload through the argument's namespace and uses it in place of a dump
// of the struct's bytes, which would hold pointer values.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

std::vector<StatusCase> StatusCases() {
  std::vector<StatusCase> cases;
  for (char level : {'A', 'B', 'C', 'D'}) {
    cases.push_back({"", "fuel-quantity/fuel-quantity.xml", ".template.objectives.tsv", "do178b-annex-a.tsv", level});
    cases.push_back({"", "pump-controller/pump-controller.xml", ".template254.objectives.tsv", "", level});
    cases.push_back({"", "brake-temperature/brake-temperature.xml", "do178c/.template.objectives.tsv",
                     "do178c-annex-a.tsv", level});
  }
  return cases;
}

// The number before `words` in the summary, e.g. "31 addressed".
int CountBefore(const std::string& summary, const std::string& words) {
  // `at` is the space between the number and the words, so only the first occurrence of the phrase
  // is read.
  const size_t at = summary.find(" " + words);
  // No tally can be -1, so a phrase absent from the summary fails the comparison instead of
  // passing as zero.
  if (at == std::string::npos) return -1;
  // Walks back over the digits. In "x: 31 addressed" the space is at 5 and the last non-digit at
  // 2, so the number starts at 3 and has two characters. When the number opens the text nothing is
  // found, and it starts at 0.
  size_t begin = summary.find_last_not_of("0123456789", at - 1);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return std::stoi(summary.substr(begin, at - begin));
}

std::vector<std::vector<std::string>> ReadTsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    for (size_t at = begin; at <= end;) {
      size_t tab = text.find('\t', at);
      if (tab == std::string::npos || tab > end) tab = end;
      fields.push_back(text.substr(at, tab - at));
      at = tab + 1;
    }
    if (end > begin) rows.push_back(fields);
    begin = end + 1;
  }
  return rows;
}

// The matrix row by row against the reference tables: for DO-178B and
// DO-178C what the level asks, the outputs, the paragraph and the rows to
// confirm as the Annex A table gives them; for DO-254, whose process
// objectives hold at every level, that each applies at every level and
// those of Appendix B at A and B only, with independence at A and B only.
void ExpectTheReference(const StatusCase& c, const testing::CsvTable& records) {
  const size_t level = static_cast<size_t>(c.level - 'A');
  if (std::string(c.reference).empty()) {
    for (size_t row = 1; row < records.size(); ++row) {
      const std::string& id = records[row][0];
      const std::string& cell = records[row][2];
      if (id.rfind("B-", 0) == 0) {
        EXPECT_EQ(cell == "-", level >= 2) << id;
      } else {
        EXPECT_NE(cell, "-") << id << " holds at every level";
      }
      if (level >= 2) {
        EXPECT_NE(cell, "I") << id << ": no independence at C and D";
      }
    }
    return;
  }
  const std::vector<std::vector<std::string>> reference =
      ReadTsv(ReadFile(SourcePath(std::string("tests/framework/reference/") + c.reference)));
  ASSERT_EQ(reference.size(), records.size());
  const std::vector<std::string>& header = reference[0];
  auto column = [&header](const std::string& name) {
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::string level_name(1, c.level);
  for (size_t row = 1; row < records.size(); ++row) {
    const std::vector<std::string>& theirs = reference[row];
    const std::vector<std::string>& mine = records[row];
    SCOPED_TRACE(theirs[0]);
    EXPECT_EQ(mine[0], theirs[column("objective")]);
    EXPECT_EQ(mine[2], theirs[column(level_name)]);
    EXPECT_EQ(mine[3], theirs[column("output")]);
    EXPECT_EQ(mine[8], theirs[column("section_ref")]);
    EXPECT_EQ(mine[13], theirs[column("confidence")] == "low" ? "yes" : "no") << "to confirm against the standard";
  }
}

class StatusCommandTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusCommandTest, SummaryAndMatrixAgreeWithTheFrameworkTable) {
  const StatusCase& c = GetParam();
  const std::string level(1, c.level);
  TempDir dir("status");
  const std::string name = std::string(c.dataset).substr(std::string(c.dataset).find('/') + 1);
  CopyFile(SourcePath("examples/" + std::string(c.dataset)), dir.File(name));
  const RunResult run =
      RunProject({"status", "--level=" + level, "--csv=matrix.csv", "--docbook=matrix.xml", name}, dir.path());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("at level " + level + ":"), std::string::npos) << run.out;

  ObjectiveTable table;
  std::string error;
  ASSERT_TRUE(LoadObjectiveTable(testing::BinPath(c.table), table, error)) << error;
  // RFC 4180 as the matrix writes it, and nothing looser: every field
  // quoted, quotes inside doubled, every record ended by CRLF.
  std::string problem;
  const std::optional<testing::CsvTable> read =
      testing::ReadQuotedCsv(ReadFile(dir.File("matrix.csv")), "\r\n", &problem);
  ASSERT_TRUE(read.has_value()) << problem;
  const testing::CsvTable& records = *read;
  ASSERT_EQ(records.size(), table.objectives.size() + 1);
  EXPECT_EQ(records[0], (std::vector<std::string>{"Objective", "Description", "Applicability", "Output", "Sections",
                                                  "Status", "Evidence", "Table", "Paragraph", "Control Categories",
                                                  "Plan Sections", "Procedure Sections", "Result Sections",
                                                  "To Confirm", "Independence Shown", "Open Problem Reports"}));
  std::map<std::string, int> statuses;
  int independent = 0;
  for (size_t row = 1; row < records.size(); ++row) {
    const std::vector<std::string>& record = records[row];
    ASSERT_EQ(record.size(), 16u) << "row " << row;
    // Every objective once, in table order.
    const Objective* objective = &table.objectives[row - 1];
    EXPECT_EQ(record[0], objective->id);
    EXPECT_EQ(record[2], std::string(1, objective->levels[c.level - 'A'])) << record[0];
    EXPECT_EQ(record[3], objective->output);
    EXPECT_EQ(record[1], objective->description);
    EXPECT_EQ(record[7], objective->table);
    EXPECT_EQ(record[13], objective->ToConfirm() ? "yes" : "no") << record[0];
    // One category per output where the objective applies.
    const size_t outputs = std::count(objective->output.begin(), objective->output.end(), ',') + 1;
    EXPECT_EQ(record[9].empty() ? 0 : std::count(record[9].begin(), record[9].end(), ';') + 1,
              record[2] == "-" ? 0 : static_cast<long>(outputs))
        << record[0] << ": " << record[9];
    static const std::set<std::string> kStatuses{"addressed", "placeholder", "missing", "not applicable"};
    EXPECT_EQ(kStatuses.count(record[5]), 1u) << record[5];
    EXPECT_EQ(record[5] == "not applicable", record[2] == "-") << record[0];
    // A missing objective has no section at this level; an addressed one has.
    if (record[5] == "missing") {
      EXPECT_EQ(record[4], "") << record[0];
    }
    if (record[5] == "addressed" || record[5] == "placeholder") {
      EXPECT_NE(record[4], "") << record[0];
    }
    static const std::set<std::string> kEvidence{
        "not applicable",      "missing", "placeholder", "planned", "procedures written", "results with trace gaps",
        "open problem report", "met"};
    EXPECT_EQ(kEvidence.count(record[6]), 1u) << record[6];
    // Evidence refines the status: none without text, some with it.
    EXPECT_EQ(record[6] == "not applicable", record[5] == "not applicable") << record[0];
    EXPECT_EQ(record[6] == "missing", record[5] == "missing") << record[0];
    EXPECT_EQ(record[6] == "placeholder", record[5] == "placeholder") << record[0];
    ++statuses[record[5]];
    independent += record[2] == "I";
  }
  ExpectTheReference(c, records);
  EXPECT_EQ(CountBefore(run.out, "addressed"), statuses["addressed"]) << run.out;
  EXPECT_EQ(CountBefore(run.out, "placeholder"), statuses["placeholder"]);
  EXPECT_EQ(CountBefore(run.out, "missing"), statuses["missing"]);
  EXPECT_EQ(CountBefore(run.out, "with independence"), independent);
  EXPECT_EQ(testing::ValidateDocbookFile(dir.File("matrix.xml")), "");
  const std::string article = ReadFile(dir.File("matrix.xml"));
  EXPECT_NE(article.find("<entry>Matrix identifier</entry><entry>" + name.substr(0, name.size() - 4) + "-compliance-" +
                         level + "</entry>"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, StatusCommandTest, ::testing::ValuesIn(StatusCases()), [](const auto& info) {
  const std::string dataset = info.param.dataset;
  std::string name = dataset.substr(0, dataset.find('/')) + "_level_" + info.param.level;
  for (char& ch : name) {
    // GoogleTest accepts only letters, digits and underscores in these suffixes, so
    // "fuel-quantity" at level A becomes "fuel_quantity_level_A".
    if (ch == '-') ch = '_';
  }
  return name;
});

TEST(StatusCommand, WritesBesideTheDatasetByDefault) {
  TempDir dir("status-default");
  CopyFile(SourcePath("examples/fuel-quantity/fuel-quantity.xml"), dir.File("fuel-quantity.xml"));
  const RunResult run = RunProject({"status", "--level=C", "fuel-quantity.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir.File("fuel-quantity-compliance-C.csv"))
                .rfind("\"Objective\",\"Description\",\"Applicability\",\"Output\",\"Sections\",\"Status\","
                       "\"Evidence\",\"Table\",",
                       0),
            0u);
  EXPECT_EQ(testing::ValidateDocbookFile(dir.File("fuel-quantity-compliance-C.xml")), "");
  EXPECT_NE(run.out.find("fuel-quantity-compliance-C.csv"), std::string::npos) << run.out;
  // The report is all there is on standard output: the reader's diagnostics stay out of it.
  EXPECT_EQ(run.out.rfind("Objectives of fuel-quantity.xml", 0), 0u) << run.out;
}

TEST(StatusCommand, FailsOnMissingObjectivesOnlyWhenAsked) {
  TempDir dir("status-missing");
  CopyFile(testing::BinPath(".template254.xml"), dir.File("fresh.xml"));
  // The whole template misses nothing at any level: every objective has its items.
  for (const char* level : {"--level=A", "--level=D"}) {
    const RunResult run = RunProject({"status", level, "--fail-on-missing", "fresh.xml"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(" 0 missing"), std::string::npos) << run.out;
  }
  // Pruned to level C, it has lost what only levels A and B need.
  ASSERT_EQ(RunProject({"prune", "--level=C", "--DO-254", "fresh.xml"}, dir.path()).status, 0);
  RunResult run = RunProject({"status", "--level=A", "fresh.xml"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(dir.File("fresh-compliance-A.csv"))
                .find("\"B-1\",\"Functional failure path analysis of the level A and B functions\",\"Y\",\"PHAC\",\"\","
                      "\"missing\",\"missing\",\"B\",\"Appendix B\","),
            std::string::npos);
  run = RunProject({"status", "--level=A", "--fail-on-missing", "fresh.xml"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing at level A: B-1"), std::string::npos) << run.err;
  // At its own level nothing is missing.
  EXPECT_EQ(RunProject({"status", "--level=C", "--fail-on-missing", "fresh.xml"}, dir.path()).status, 0);
}

// The dataset file with the text of the first element `tag` replaced by `text`.
std::string WithText(const std::string& xml, const std::string& tag, const std::string& text) {
  const size_t open = xml.find("<" + tag + " ");
  const size_t begin = open == std::string::npos ? open : xml.find('>', open);
  const size_t end = begin == std::string::npos ? begin : xml.find("</" + tag + ">", begin);
  EXPECT_NE(end, std::string::npos) << tag;
  if (end == std::string::npos) return xml;
  return xml.substr(0, begin + 1) + text + xml.substr(end);
}

// The dataset file without the first element `tag` and everything in it.
std::string Without(const std::string& xml, const std::string& tag) {
  const size_t open = xml.find("<" + tag + " ");
  const std::string close = "</" + tag + ">";
  const size_t end = open == std::string::npos ? open : xml.find(close, open);
  EXPECT_NE(end, std::string::npos) << tag;
  if (end == std::string::npos) return xml;
  return xml.substr(0, open) + xml.substr(end + close.size());
}

// The evidence column of `objective` in the CSV matrix at `path`.
std::string EvidenceOf(const std::string& path, const std::string& objective) {
  const std::optional<testing::CsvTable> read = testing::ReadQuotedCsv(ReadFile(path), "\r\n", nullptr);
  if (!read) return "(unreadable)";
  for (const std::vector<std::string>& record : *read) {
    if (record.size() > 6 && record[0] == objective) return record[6];
  }
  return "(no row)";
}

// Each role raises the evidence in turn: a plan sentence alone plans the
// objective, a procedure writes it, a result meets it unless the trace
// leaves a requirement uncovered.
TEST(StatusCommand, EvidenceFollowsTheRolesOfTheWrittenCarriers) {
  TempDir dir("status-evidence");
  std::string xml = ReadFile(testing::BinPath(".template.xml"));
  struct Step {
    const char* tag;  // the carrier given text
    const char* objective;
    const char* evidence;  // then
  };
  const Step steps[] = {
      {"Requirements_Coverage_Analysis", "A-7.4", "planned"},
      {"Coverage_Analysis_Procedure", "A-7.4", "procedures written"},
      // The fresh template has no requirement: nothing is covered.
      {"Requirements_Coverage_Results", "A-7.4", "results with trace gaps"},
  };
  WriteFile(dir.File("fresh.xml"), xml);
  ASSERT_EQ(RunProject({"status", "--level=A", "fresh.xml"}, dir.path()).status, 0);
  EXPECT_EQ(EvidenceOf(dir.File("fresh-compliance-A.csv"), "A-7.4"), "placeholder");
  for (const Step& step : steps) {
    xml = WithText(xml, step.tag, "Written by the project.");
    WriteFile(dir.File("fresh.xml"), xml);
    const RunResult run = RunProject({"status", "--level=A", "fresh.xml"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(EvidenceOf(dir.File("fresh-compliance-A.csv"), step.objective), step.evidence) << step.tag;
  }
  const RunResult strict = RunProject({"status", "--level=A", "--fail-unless-met", "fresh.xml"}, dir.path());
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("not met at level A: A-1.1, "), std::string::npos) << strict.err;
  EXPECT_NE(strict.err.find(", A-7.4"), std::string::npos) << strict.err;
}

// The dataset file with a record of type `form` titled `title` (an
// identifier, such as "RR-001") holding `text`, placed before the blank form.
std::string WithRecord(const std::string& xml, const std::string& form, const std::string& title,
                       const std::string& text) {
  const size_t at = xml.find("<" + form + " ");
  EXPECT_NE(at, std::string::npos) << form;
  if (at == std::string::npos) return xml;
  return xml.substr(0, at) + "<" + title + " TYPE=\"" + form + "\" HINT=\"A_record\">" + text + "</" + title + ">\n" +
         xml.substr(at);
}

// The labels of the dataset file's test cases, from their element names.
std::vector<std::string> TestCaseLabels(const std::string& xml) {
  std::vector<std::string> labels;
  const std::string marker = " TYPE=\"TBD_Test_Case\"";
  for (size_t at = xml.find(marker); at != std::string::npos; at = xml.find(marker, at + 1)) {
    const size_t open = xml.rfind('<', at);
    const std::string name = xml.substr(open + 1, at - open - 1);
    labels.push_back(name.substr(0, name.find('_')));
  }
  return labels;
}

// The CSV row of `objective` in the matrix at `path`.
std::vector<std::string> RowOf(const std::string& path, const std::string& objective) {
  const std::optional<testing::CsvTable> read = testing::ReadQuotedCsv(ReadFile(path), "\r\n", nullptr);
  if (read) {
    for (const std::vector<std::string>& record : *read) {
      if (record.size() == 16 && record[0] == objective) return record;
    }
  }
  return {};
}

TEST(StatusCommand, ADeletedTestCaseLeavesLowLevelCoverageUnmet) {
  TempDir dir("status-coverage");
  // The example's own test results are left out: the runs below are the only ones.
  std::string xml = WithText(
      testing::WithoutItemsOfType(ReadFile(SourcePath("examples/fuel-quantity/fuel-quantity.xml")), "Test_Result"),
      "Requirements_Coverage_Results", "Every requirement has a passing test case.");
  std::string run_all = "Test case:";
  for (const std::string& label : TestCaseLabels(xml)) run_all += " " + label;
  ASSERT_NE(run_all.find("TC-101"), std::string::npos) << run_all;
  WriteFile(dir.File("fq.xml"), xml);
  // Written results alone meet no test coverage: no test result says a test case passed.
  ASSERT_EQ(RunProject({"status", "--level=A", "fq.xml"}, dir.path()).status, 0);
  EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-A.csv"), "A-7.4"), "results with trace gaps");
  xml = WithRecord(xml, "Test_Result", "TR-001", run_all + "\nConfiguration: SCI 7\nVerdict: pass\nLog: run-1.log");
  WriteFile(dir.File("fq.xml"), xml);
  ASSERT_EQ(RunProject({"status", "--level=A", "fq.xml"}, dir.path()).status, 0);
  EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-A.csv"), "A-7.4"), "met");
  EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-A.csv"), "A-7.3"), "met");
  EXPECT_NE(RowOf(dir.File("fq-compliance-A.csv"), "A-7.3")[4].find("TR-001"), std::string::npos);
  // SL1's only test case gone, the results still claim coverage: the graph says otherwise.
  xml = Without(xml, "TC-101_Probe_Range_Rejection");
  WriteFile(dir.File("fq.xml"), xml);
  RunResult run = RunProject({"status", "--level=A", "--fail-unless-met", "fq.xml"}, dir.path());
  EXPECT_EQ(run.status, 1);
  // The low-level testing objectives lose their evidence, the high-level ones keep it.
  EXPECT_NE(run.out.find(" 4 results with trace gaps"), std::string::npos) << run.out;
  for (const char* id : {"A-6.3", "A-6.4", "A-6.5", "A-7.4"}) {
    EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-A.csv"), id), "results with trace gaps") << id;
  }
  for (const char* id : {"A-6.1", "A-6.2", "A-7.3"}) EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-A.csv"), id), "met");
  // A failed run shows no coverage, and a result that names no test case is no pass.
  const std::string failed = WithText(xml, "TR-001", run_all + "\nVerdict: fail");
  WriteFile(dir.File("fq.xml"), failed);
  ASSERT_EQ(RunProject({"status", "--level=A", "fq.xml"}, dir.path()).status, 0);
  EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-A.csv"), "A-7.3"), "results with trace gaps");
  // Level D asks for no low-level test coverage.
  ASSERT_EQ(RunProject({"status", "--level=D", "fq.xml"}, dir.path()).status, 0);
  EXPECT_EQ(EvidenceOf(dir.File("fq-compliance-D.csv"), "A-7.4"), "not applicable");
}

// A review record meets the objectives it names and no other; an open
// problem report on one of them keeps it from being met until closed;
// independence is shown only by a reviewer who is not the author.
TEST(StatusCommand, RecordsMeetTheirObjectivesUnlessAReportIsOpen) {
  TempDir dir("status-records");
  const std::string fresh = ReadFile(testing::BinPath(".template.xml"));
  struct Step {
    const char* name;
    const char* reviewer;     // of RR-001, by "J. Doe"
    const char* report;       // PR-001's text, or nullptr for none
    const char* a32;          // A-3.2's evidence then
    const char* independent;  // A-3.2's "Independence shown"
    const char* reports;      // A-3.2's "Open problem reports"
  };
  const Step steps[] = {
      {"independent review", "A. Smith", nullptr, "met", "yes", "-"},
      {"reviewed by its author", "j. doe", nullptr, "met", "no", "-"},
      {"open report on the objective", "A. Smith", "Status: open\nAffects: A-3.2", "open problem report", "yes",
       "PR-001"},
      {"closed report", "A. Smith", "Status: closed\nAffects: A-3.2\nClosure: RR-002", "met", "yes", "-"},
      {"unreadable status counts as open", "A. Smith", "Status: pending\nAffects: A-3.2", "open problem report", "yes",
       "PR-001"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    std::string xml = WithRecord(fresh, "Review_Record", "RR-001",
                                 std::string("Reviewed: SRD 4\nObjectives: A-3.2, A-3.5\nAuthor: J. Doe\nReviewer: ") +
                                     step.reviewer + "\nDate: 2026-11-04\nIndependent: yes");
    if (step.report != nullptr) xml = WithRecord(xml, "Problem_Report", "PR-001", step.report);
    WriteFile(dir.File("r.xml"), xml);
    const RunResult run = RunProject({"status", "--level=A", "r.xml"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> row = RowOf(dir.File("r-compliance-A.csv"), "A-3.2");
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[6], step.a32);
    EXPECT_EQ(row[14], step.independent);
    EXPECT_EQ(row[15], step.reports);
    EXPECT_NE(row[4].find("RR-001"), std::string::npos) << row[4];
    // The record names, not: that one keeps only its blank forms.
    EXPECT_EQ(RowOf(dir.File("r-compliance-A.csv"), "A-3.1")[6], "placeholder");
    EXPECT_EQ(RowOf(dir.File("r-compliance-A.csv"), "A-3.1")[4].find("RR-001"), std::string::npos);
    EXPECT_EQ(run.err.find("pending") != std::string::npos, std::string(step.name).find("unreadable") == 0) << run.err;
  }
  // Names the framework does not know, or that a review does not show, are warned about and show nothing.
  WriteFile(dir.File("r.xml"), WithRecord(fresh, "Review_Record", "RR-009",
                                          "Objectives: A-3.99 A-8.1\nAuthor: X\nReviewer: Y\nIndependent: no"));
  const RunResult run = RunProject({"status", "--level=A", "r.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("r.xml: record \"RR-009\": names A-3.99, which is no objective of the framework"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("names A-8.1, which its form does not show"), std::string::npos) << run.err;
  EXPECT_EQ(RowOf(dir.File("r-compliance-A.csv"), "A-8.1")[4].find("RR-009"), std::string::npos);
  // An Affects name that is neither an objective nor a label holds back nothing, so it is warned about.
  WriteFile(dir.File("r.xml"),
            WithRecord(fresh, "Problem_Report", "PR-002", "Status: open\nAffects: A-3.2 [SR99]\nFound by: X"));
  const RunResult affects = RunProject({"status", "--level=A", "r.xml"}, dir.path());
  ASSERT_EQ(affects.status, 0) << affects.err;
  EXPECT_NE(affects.err.find("record \"PR-002\": Affects names SR99, which is no objective of the framework and no "
                             "label of the dataset"),
            std::string::npos)
      << affects.err;
  EXPECT_EQ(affects.err.find("Affects names A-3.2"), std::string::npos) << affects.err;
}

// A summary that claims compliance while objectives are not met is warned
// about, on standard error and in the report; one that withholds the claim is not.
TEST(StatusCommand, WarnsWhenTheSummaryClaimsComplianceThatTheStatusDoesNotShow) {
  TempDir dir("status-claim");
  const std::string fresh = ReadFile(testing::BinPath(".template.xml"));
  struct Claim {
    const char* text;
    bool warned;
  };
  const Claim claims[] = {
      {"The software complies with the PSAC and with every objective of level A.", true},
      {"Compliance is not yet claimed: the verification is open.", false},
      {"Compliance is NOT\nclaimed at this issue.", false},
      {"TBD", false},
  };
  for (const Claim& claim : claims) {
    SCOPED_TRACE(claim.text);
    WriteFile(dir.File("c.xml"), WithText(fresh, "Compliance_Statement", claim.text));
    const RunResult run = RunProject({"status", "--level=A", "c.xml"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string warning = "the accomplishment summary claims compliance (SAS ";
    EXPECT_EQ(run.err.find(warning) != std::string::npos, claim.warned) << run.err;
    EXPECT_EQ(run.out.find("  warning: " + warning) != std::string::npos, claim.warned) << run.out;
  }
}

TEST(StatusCommand, DO254SwitchNamesTheDO254Framework) {
  TempDir dir("status-do254");
  CopyFile(SourcePath("examples/pump-controller/pump-controller.xml"), dir.File("p.xml"));
  const RunResult by_switch = RunProject({"status", "--level=B", "--DO-254", "--csv=switch.csv", "p.xml"}, dir.path());
  ASSERT_EQ(by_switch.status, 0) << by_switch.err;
  const RunResult by_name =
      RunProject({"status", "--level=B", "--standard=DO-254", "--csv=name.csv", "p.xml"}, dir.path());
  ASSERT_EQ(by_name.status, 0) << by_name.err;
  EXPECT_EQ(ReadFile(dir.File("switch.csv")), ReadFile(dir.File("name.csv")));
  EXPECT_NE(ReadFile(dir.File("switch.csv")).find("\"4.1-1\""), std::string::npos);
}

// `args` follows the word "status" on the command line, `name` becomes the test's suffix, and
// `message` need only occur somewhere in the standard error.
struct MistakeCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* message;
};

void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class StatusMistakeTest : public ::testing::TestWithParam<MistakeCase> {};

TEST_P(StatusMistakeTest, IsReportedWithItsStatus) {
  TempDir dir("status-mistake");
  CopyFile(SourcePath("examples/pump-controller/pump-controller.xml"), dir.File("p.xml"));
  std::vector<std::string> args{"status"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult run = RunProject(args, dir.path());
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusMistakeTest,
    ::testing::Values(
        MistakeCase{"NoLevel", {"p.xml"}, 2, "--level=A, B, C or D is needed"},
        MistakeCase{"LevelE", {"--level=E", "p.xml"}, 2, "unknown level 'E'"},
        MistakeCase{"UnknownStandard", {"--level=B", "--standard=DO-999", "p.xml"}, 2, "unknown standard 'DO-999'"},
        MistakeCase{"TwoStandards",
                    {"--level=B", "--DO-254", "--standard=DO-178B", "p.xml"},
                    2,
                    "--DO-254 and --standard=DO-178B name two standards"},
        MistakeCase{"TwoDatasets", {"--level=B", "p.xml", "p.xml"}, 2, "give exactly one dataset"},
        MistakeCase{"NoSuchDataset", {"--level=B", "missing.xml"}, 1, "missing.xml"},
        MistakeCase{"UnwritableMatrix",
                    {"--level=B", "--csv=no/such/dir/m.csv", "p.xml"},
                    1,
                    "cannot write no/such/dir/m.csv"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rurirud
