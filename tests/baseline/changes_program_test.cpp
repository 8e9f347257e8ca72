// `Rurirud-project changes` on real builds: an example built by the real
// program, edited through the editor's rules, built again, and compared;
// the section numbers it reports are those of the builds' section logs.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "editor/rules/commit_logic.h"
#include "editor/rules/item_rules_logic.h"
#include "tests/framework/dataset_build.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Used both as the folder under examples/ and, with .xml added, as the dataset's file name. SetUp
// spells out the files to copy, so its list has to change along with this.
const char kExample[] = "fuel-quantity";

// Runs the command with `directory` as its working folder, so relative names in `args` are
// resolved there and appear in messages as they were given. The tests below rely on status 0 for
// no changes, 1 for changes and 2 for trouble.
RunResult RunChanges(const std::vector<std::string>& args, const std::string& directory) {
  std::vector<std::string> argv{BinPath("Rurirud-project"), "changes"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, directory);
}

// (document key, section number) -> title, from a Sections.log.
std::map<std::pair<std::string, std::string>, std::string> SectionsOfLog(const std::string& log) {
  std::map<std::pair<std::string, std::string>, std::string> sections;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    // The title runs to the end of the line and may hold spaces or equals signs, so it is split
    // off before the rest is read as words. A line "SRD=1.2 CRC=77 NAME=Alpha" gives the one entry
    // {SRD, 1.2} -> Alpha.
    const size_t name = line.find(" NAME=");
    if (name == std::string::npos) continue;
    const std::string title = line.substr(name + 6);
    std::istringstream words(line.substr(0, name));
    std::string word;
    while (words >> word) {
      const size_t equals = word.find('=');
      // Checksums have the same KEY=value form as section numbers and must not pass for a
      // document. What is left may be several keys on one line, each of which gets an entry with
      // the same title.
      if (equals == std::string::npos || word.compare(0, equals, "CRC") == 0) continue;
      sections[{word.substr(0, equals), word.substr(equals + 1)}] = title;
    }
  }
  return sections;
}

// Splits CSV text into rows of unquoted fields, one character at a time. Commas and line breaks
// inside quotes belong to the field: "a ""b"", c",d gives the two fields a "b", c and d. A row is
// stored only when its CR LF is reached, so text after the last line end is not returned.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      // The doubled quote has to be tried before the closing one, or the field would end at its
      // first inner quote. The extra step over the second quote keeps that one from being taken as
      // the end.
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      // Steps over the LF, which would otherwise become the first character of the next row.
      ++i;
    } else {
      field += c;
    }
  }
  return rows;
}

// The log key of a document code of the report.
std::string LogKey(const std::string& code) { return code == "SDD" ? "DD" : code; }

// Each test gets its own copy of the example, already built once. A rebuild goes to the same
// output directory, where the folder then holds both snapshots that a comparison of one folder
// needs.
class ExampleBuilds : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/" + kExample + "/";
    // Copies are used because EditAndRebuild saves over the dataset.
    for (const char* file : {"fuel-quantity.xml", "fuel-system.jpg", "fqis-logo.jpg"}) {
      WriteFile(dir_.File(file), ReadFile(example + file));
    }
    first_ = BuildInBatch(dir_.path(), dataset_name_, false, "");
    // A fatal failure in SetUp keeps googletest from running the test body, so no test works on a
    // failed first build.
    ASSERT_EQ(0, first_.run.status) << first_.run.out << first_.run.err;
    first_log_ = ReadFile(first_.output_directory + "/Sections.log");
  }

  // Edits the dataset as the editor would: a new requirement after the
  // first one, and a changed limit in the second; then saves and builds.
  void EditAndRebuild() {
    RootItem root;
    ASSERT_EQ(0, LoadDataset(dir_.File(dataset_name_), root.item, false));
    DataItem* first =
        FindByTitles(root.item, {"Software Requirements Data", "Software Functions", "Tank Mass Computation"});
    DataItem* second =
        FindByTitles(root.item, {"Software Requirements Data", "Software Functions", "Attitude Compensation"});
    // Both items are checked before anything is edited. A failed ASSERT leaves only this function,
    // so the calling test is marked as failed but runs on.
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    bool changed = false;
    bool modified = false;
    // The state keeps pointers to the two flags, so they must live as long as it does. Both
    // commits share them.
    CommitState state{false, &changed, &modified, nullptr};

    DataItem* added = MakeEmptyItem(*first, kCustomItemHint, false);
    ASSERT_NE(nullptr, added);
    // Its place right after the first requirement matters: the sections behind it get new numbers,
    // which gives the report its "moved" rows.
    LinkAfter(*first, *added);
    const std::string title = "Fuel Density Input";
    const std::string text =
        "[SR13] The software shall read the fuel density from the densitometer.\n"
        "<trace>FQ-SYS-012</trace>";
    EXPECT_EQ(CommitOutcome::Coloured, CommitFields(*added, ControlValues{&text, &title, nullptr}, state));

    // Works on a copy, so the item still has its old text when CommitFields receives the new one.
    std::string limit = second->text;
    const size_t at = limit.find("+/-10 degrees");
    ASSERT_NE(std::string::npos, at);
    // 13 is the length of "+/-10 degrees": five characters, a space and seven more. The second
    // commit passes no title, and the reports go on calling the item Attitude Compensation.
    limit.replace(at, 13, "+/-15 degrees");
    EXPECT_EQ(CommitOutcome::Coloured, CommitFields(*second, ControlValues{&limit, nullptr, nullptr}, state));
    ASSERT_EQ(0, SafeSave(dir_.File(dataset_name_), root.item));

    // Same folder and dataset name as the first build, so this one replaces Sections.log, and the
    // earlier snapshot becomes the old side of a folder comparison.
    const BatchBuild second_build = BuildInBatch(dir_.path(), dataset_name_, false, "");
    ASSERT_EQ(0, second_build.run.status) << second_build.run.out << second_build.run.err;
  }

  TempDir dir_{"baseline-example"};
  const std::string dataset_name_ = std::string(kExample) + ".xml";
  BatchBuild first_;
  // Read right after the first build, because a rebuild overwrites the file.
  std::string first_log_;
};

TEST_F(ExampleBuilds, AnUnchangedRebuildReportsNothing) {
  const BatchBuild again = BuildInBatch(dir_.path(), dataset_name_, false, "");
  ASSERT_EQ(0, again.run.status);
  // After the rebuild the folder has two snapshots of equal content, so nothing may be printed and
  // the status is 0.
  const RunResult folder = RunChanges({first_.output_directory}, dir_.path());
  EXPECT_EQ(0, folder.status) << folder.err;
  EXPECT_EQ("", folder.out);
  // The dataset file and the snapshot of its build are the same baseline.
  const RunResult mixed = RunChanges({dataset_name_, first_.output_directory}, dir_.path());
  EXPECT_EQ(0, mixed.status) << mixed.out << mixed.err;
}

// Every section number in the CSV report is looked up in the log of the build it belongs to, the
// new number in the new log and the old number in the old one, and must have the reported title
// there.
TEST_F(ExampleBuilds, AnEditReportsItsSectionsWithTheBuildsNumbers) {
  EditAndRebuild();
  const std::string new_log = ReadFile(first_.output_directory + "/Sections.log");
  const RunResult run = RunChanges({"--csv=changes.csv", "--html=changes.html", first_.output_directory}, dir_.path());
  ASSERT_EQ(1, run.status) << run.out << run.err;

  const std::vector<std::vector<std::string>> rows = CsvRows(ReadFile(dir_.File("changes.csv")));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ((std::vector<std::string>{"Document", "Section", "Old section", "Change", "Title"}), rows[0]);
  const auto old_sections = SectionsOfLog(first_log_);
  const auto new_sections = SectionsOfLog(new_log);
  std::set<std::vector<std::string>> not_moved;
  // Row 0 is the header, checked above.
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    ASSERT_EQ(5u, row.size());
    const std::string key = LogKey(row[0]);
    // A number is checked only where there is one. The added Fuel Density Input, for example, can
    // have no old section, since the first log has no such title.
    if (!row[1].empty()) {
      auto found = new_sections.find({key, row[1]});
      ASSERT_NE(new_sections.end(), found) << row[0] << " " << row[1];
      EXPECT_EQ(row[4], found->second) << row[0] << " " << row[1];
    }
    if (!row[2].empty()) {
      auto found = old_sections.find({key, row[2]});
      ASSERT_NE(old_sections.end(), found) << row[0] << " " << row[2];
      EXPECT_EQ(row[4], found->second) << row[0] << " " << row[2];
    }
    // A moved section has the same title under two different numbers. The other rows are collected
    // without their numbers, so the expected set does not depend on how the example is numbered.
    if (row[3] == "moved") {
      EXPECT_NE(row[1], row[2]);
    } else {
      not_moved.insert({row[0], row[3], row[4]});
    }
  }
  // The renumbered sections after the insertion read as nothing else.
  EXPECT_EQ((std::set<std::vector<std::string>>{{"SRD", "added", "Fuel Density Input"},
                                                {"SRD", "text", "Attitude Compensation"}}),
            not_moved);
  // Removed words stand between [- and -], inserted ones between {+ and +}. So [-+/-10-]{++/-15+}
  // reads as +/-10 replaced by +/-15, while the words around it stay unmarked.
  EXPECT_NE(std::string::npos, run.out.find("~ [SR2] The software shall compensate the computed mass for aircraft "
                                            "pitch and roll within [-+/-10-]{++/-15+} degrees, with an error"))
      << run.out;
  const std::string page = ReadFile(dir_.File("changes.html"));
  EXPECT_NE(std::string::npos, page.find("<del>+/-10</del><ins>+/-15</ins>")) << page;
}

TEST_F(ExampleBuilds, AChangedRequirementShowsWhatTracesToItAndFromIt) {
  EditAndRebuild();
  const RunResult run = RunChanges({"--document=SRD", first_.output_directory}, dir_.path());
  ASSERT_EQ(1, run.status) << run.err;
  // The same titles may also occur in the change list before this heading, so the search is
  // limited to what follows it.
  const size_t impact = run.out.find("\nTrace impact\n");
  ASSERT_NE(std::string::npos, impact) << run.out;
  const std::string lines = run.out.substr(impact);
  const size_t item = lines.find("Attitude Compensation\n");
  ASSERT_NE(std::string::npos, item) << lines;
  // Cuts out the lines of this one item, up to the next line that starts with two spaces and SRD.
  // If there is none, find gives npos, the length becomes huge and substr stops at the end of the
  // text.
  const std::string links = lines.substr(item, lines.find("\n  SRD", item + 1) - item);
  // A traced label that no item defines is still listed, with a note saying so.
  EXPECT_NE(std::string::npos, links.find("traces to    FQ-SYS-011 (no item of the dataset)")) << links;
  EXPECT_NE(std::string::npos, links.find("traced from  SVCP ")) << links;
  EXPECT_NE(std::string::npos, links.find(" TC-002 Attitude Compensation, via SR2")) << links;
  // The trace came with the added item, so the old baseline does not have it and the line is
  // marked accordingly.
  EXPECT_NE(std::string::npos, lines.find("Fuel Density Input (added)\n    traces to    FQ-SYS-012 (no item of the "
                                          "dataset) (new baseline only)"))
      << lines;
}

TEST_F(ExampleBuilds, ThePublishedSiteListsTheChangesWithLinksToTheSections) {
  // The old side must be copied before the edit, which overwrites the dataset file.
  WriteFile(dir_.File("old.xml"), ReadFile(dir_.File(dataset_name_)));
  EditAndRebuild();
  const RunResult run = RunProgram(
      {BinPath("Rurirud-project"), "publish", "--html", "--changes-since=old.xml", "--output=site", dataset_name_},
      dir_.path());
  // Unlike the changes command, publish ends with 0 even though there are differences.
  ASSERT_EQ(0, run.status) << run.err;
  const std::string page = ReadFile(dir_.File("site/html/changes.html"));
  EXPECT_NE(std::string::npos, page.find("<span class=\"deleted\">+/-10</span>")) << page;
  EXPECT_NE(std::string::npos, page.find("<span class=\"inserted\">+/-15</span>")) << page;
  EXPECT_NE(std::string::npos, page.find("TC-002 Attitude Compensation, via SR2")) << page;
  // The trace impact names its items by their places, linked to their sections, as the change tables do.
  EXPECT_TRUE(std::regex_search(page, std::regex("<a class=\"ulink\" href=\"SVCP.html#SVCP-[0-9.]+\">SVCP [0-9.]+</a> "
                                                 "TC-002 Attitude Compensation, via SR2")))
      << page;
  // The new requirement's number links to its section in the SRD page.
  const std::string srd = ReadFile(dir_.File("site/html/SRD.html"));
  const size_t link = page.find("href=\"SRD.html#SRD-");
  ASSERT_NE(std::string::npos, link) << page;
  // The skipped part stops after the #, so "SRD-" remains in the anchor: href="SRD.html#SRD-1.2"
  // gives SRD-1.2, which must be an id in the SRD page.
  const size_t start = link + std::string("href=\"SRD.html#").size();
  const std::string anchor = page.substr(start, page.find('"', start) - start);
  EXPECT_NE(std::string::npos, srd.find("id=\"" + anchor + "\"")) << anchor;
  EXPECT_NE(std::string::npos, ReadFile(dir_.File("site/html/index.html")).find("href=\"changes.html\""));
}

// Copies of one requirement that each carry the label [SR1] and trace it:
// every copy is a party of every other, and the reports must not grow
// with the square of the copies.
TEST(ChangesProgram, DuplicateLabelsGiveReportsOfBoundedSize) {
  TempDir dir("baseline-duplicates");
  const int copies = 2000;
  // The two files differ only in the wording passed in, so all 2000 requirements count as changed.
  auto dataset = [copies](const std::string& wording) {
    std::string file = "<Sample_Project>\n <Software_Requirements HINT=\"\" SRD=\"YES\">The requirements.\n";
    for (int k = 0; k < copies; ++k) {
      // The trace block is written with entities because it is part of the item's text and not a
      // child element.
      file += "  <Alpha HINT=\"\" TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[SR1] The software shall " + wording +
              ".\n&lt;trace&gt;[SR1]&lt;/trace&gt;</Alpha>\n";
    }
    return file + " </Software_Requirements>\n</Sample_Project>\n";
  };
  WriteFile(dir.File("old.xml"), dataset("start"));
  WriteFile(dir.File("new.xml"), dataset("start at once"));
  const RunResult run = RunChanges({"--html=changes.html", "--csv=changes.csv", "old.xml", "new.xml"}, dir.path());
  ASSERT_EQ(1, run.status) << run.err;
  // Each changed copy: its line, its text difference and two lists of at
  // most 20 parties and a count, some 2 KB; all parties would be 170 KB.
  const size_t budget = 3000u * copies;
  // The budget is 3000 bytes for each of the 2000 copies, 6,000,000 in all. At 170 KB a copy, full
  // lists would come to some 340 MB.
  EXPECT_LT(run.out.size(), budget);
  EXPECT_LT(ReadFile(dir.File("changes.html")).size(), budget);
  EXPECT_LT(ReadFile(dir.File("changes.csv")).size(), budget);
  const size_t impact = run.out.find("\nTrace impact\n");
  ASSERT_NE(std::string::npos, impact);
  // The heading takes 14 characters with its two line breaks. Starting at 16 passes the break that
  // ends it, where the first item's own line would match, so the cut falls at the second item.
  const std::string first = run.out.substr(impact, run.out.find("\n  SRD", impact + 16) - impact);
  EXPECT_NE(std::string::npos, first.find("traces to    SRD 1.2 Alpha, via SR1\n")) << first;
  // Each copy has 1999 others as parties; 20 are listed, which leaves 1979.
  EXPECT_NE(std::string::npos, first.find("                 and 1979 more\n    traced from  SRD 1.2 Alpha")) << first;
  EXPECT_NE(std::string::npos, ReadFile(dir.File("changes.html")).find("<li class=\"notes\">and 1979 more</li>"));
}

TEST(ChangesProgram, TroubleIsStatusTwoAndNamesTheFile) {
  TempDir dir("baseline-trouble");
  const std::string examples = std::string(RURIRUD_SOURCE_DIR) + "/examples/";
  WriteFile(dir.File("cut.xml"), "<Root>\n<A HINT=\"\">text");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // In cut.xml, column 12 is the first character of A's text, just after the 11 characters of its
  // tag, and not the place where the file ends. The files a.xml, b.xml and c.xml are never
  // written, so a wrong option or count has to be reported ahead of a missing file. The folder "."
  // was never built in and therefore has no older snapshot.
  const std::vector<Case> cases{
      {{"cut.xml", examples + "fuel-quantity/fuel-quantity.xml"},
       "cannot load cut.xml: line 2, column 12, in item \"A\": the file ends inside the item's text (error code #9)"},
      {{"missing.xml", "cut.xml"},
       "cannot load missing.xml: the file cannot be opened: No such file or directory (error code #101)"},
      {{examples + "fuel-quantity/fuel-quantity.xml", examples + "pump-controller/pump-controller.xml"},
       "baselines of different standards are not compared"},
      {{"--document=XYZ", "a.xml", "b.xml"}, "unknown document 'XYZ'"},
      {{"a.xml", "b.xml", "c.xml"}, "give two baselines, or one documents folder"},
      {{"."}, "Sections.xml.bak: the file cannot be opened"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunChanges(c.args, dir.path());
    EXPECT_EQ(2, run.status) << c.message;
    EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    // Trouble goes to standard error alone, so nobody can take a partial report for a result.
    EXPECT_EQ("", run.out);
  }
  const RunResult help = RunChanges({"--help"}, dir.path());
  EXPECT_EQ(0, help.status);
  // Help that was asked for is no trouble: it goes to standard output, from its first character
  // on, with status 0.
  EXPECT_EQ(0u, help.out.find("usage: Rurirud-project changes"));
}

}  // namespace
}  // namespace rurirud::testing
