// Rurirud-project check, the real program: a small dataset per rule with one
// planted fault, the three examples, the three report forms, and trouble.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/project/project_test_util.h"
#include "tests/support/quoted_csv.h"

namespace rurirud::testing {
namespace {

// One line of a generated dataset. Title and text are given as they should read after loading;
// Dataset does the escaping.
struct Item {
  std::string type;  // "HLR", "LLR", "TC"... (below), or a full type
  std::string title;
  std::string text;        // "<" written as "&lt;"
  // Pasted directly behind the document attribute, so it has to begin with a space, as in "
  // BA=\"Y1\"".
  std::string extra = "";  // further attributes
};

// A name that is not in the table is returned unchanged, which is how a full type passes through.
std::string TypeOf(const std::string& short_type) {
  static const std::map<std::string, std::string> types{{"HLR", "TBD_High-Level_Requirement"},
                                                        {"DHLR", "TBD_Derived_Requirement"},
                                                        {"LLR", "TBD_Low-Level_Requirement"},
                                                        {"DLLR", "TBD_Derived_Low-Level_Requirement"},
                                                        {"TC", "TBD_Test_Case"},
                                                        {"TP", "TBD_Test_Procedure"},
                                                        {"DE", "TBD_Design_Element"},
                                                        {"TEXT", "Text"}};
  auto found = types.find(short_type);
  return found == types.end() ? short_type : found->second;
}

// A sound project: one requirement with its design and tests. Item k of a
// dataset stands on line k + 2 (the root and the group come first).
std::vector<Item> Sound() {
  // The four items cover each other: SL1 traces to SR1, TC-001 tests SR1 and TC-101 tests SL1.
  // Taking one out or changing a label would raise findings in the cases built on them. FQ-SYS-010
  // and fq_probe.c are carried by no item and must still give no finding.
  return {
      {"HLR", "Mass", "[SR1] The software shall compute the mass.\n<trace>FQ-SYS-010</trace>"},
      {"LLR", "Probe", "[SL1] The driver shall sample every probe.\n<trace>[SR1], fq_probe.c</trace>"},
      {"TC", "TC-001 Accuracy", "Fill the tank. Expected: within 1 percent.\n<trace>[SR1]</trace>"},
      {"TC", "TC-101 Range", "Inject 4.9 pF. Expected: rejected.\n<trace>[SL1]</trace>"},
  };
}

std::string Dataset(const std::vector<Item>& items) {
  std::string file = "<Sample_Project>\n <Requirements HINT=\"\" SRD=\"YES\">The requirements.\n";
  for (const Item& item : items) {
    std::string tag;
    for (char c : item.title) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      // The title becomes the tag: a space turns into an underscore, and other characters outside
      // letters, digits and hyphen into a numeric reference, so a double quote is written &#34;.
      // Keep titles in ASCII, since a char above 127 may be negative here.
      tag += c == ' ' ? std::string("_") : plain ? std::string(1, c) : "&#" + std::to_string(int{c}) + ";";
    }
    std::string text;
    // Escaping "<" keeps a trace block part of the text instead of an element of the file, and a
    // line break written as &#10; keeps the item on its one line. An ampersand is not escaped, so
    // a text must not hold a bare one.
    for (char c : item.text)
      text += c == '<' ? std::string("&lt;") : c == '\n' ? std::string("&#10;") : std::string(1, c);
    const std::string type = TypeOf(item.type);
    // The document follows from the type: low-level requirements and design elements get DD, which
    // findings print as SDD, test cases and procedures get SVCP, and the rest, plain text
    // included, gets SRD. Sections are counted within a document, so TC-002 added to the sound
    // project is SVCP 3.
    const char* document = type.find("Low-Level") != std::string::npos || type.find("Design") != std::string::npos
                               ? "DD"
                           : type.find("Test") != std::string::npos ? "SVCP"
                                                                    : "SRD";
    file += "  <" + tag + " HINT=\"\" TYPE=\"" + type + "\" " + document + "=\"YES\"" + item.extra + ">" + text + "</" +
            tag + ">\n";
  }
  return file + " </Requirements>\n</Sample_Project>\n";
}

// Takes the items by value, so the caller's list stays as it was and can serve the next case. The
// additions go to the end and leave the lines of the earlier items unchanged.
std::vector<Item> With(std::vector<Item> items, const std::vector<Item>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

std::vector<Item> Replacing(std::vector<Item> items, size_t at, const std::string& text) {
  items[at].text = text;
  return items;
}

struct RuleCase {
  const char* name;
  std::vector<Item> items;
  std::vector<std::string> args;     // before the dataset
  // A multiset, because the number of findings counts too: ShallOutsideRequirements expects the
  // same rule twice.
  std::multiset<std::string> rules;  // of every finding
  std::string message;               // found in the output
  // 1 as soon as one finding is an error, 0 when there are only warnings or nothing at all.
  int status;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

std::vector<RuleCase> Cases() {
  const std::vector<Item> sound = Sound();
  // Many cases add more than the faulty item, to keep other rules quiet. HighLevelWithoutLowLevel
  // brings a test case for SR2, so that only the missing low-level requirement is left to report.
  // Where one fault has two effects, both rules are listed: [sr1] names nothing, so the test case
  // that holds it also traces to no item. Some cases come in pairs that differ in the options
  // alone, such as SR2 without a low-level requirement, an error at the default level A and no
  // finding at level D.
  return {
      {"SoundProject", sound, {}, {}, "0 errors, 0 warnings", 0},
      {"ReferenceToNothing",
       With(sound, {{"TC", "TC-002 Extra", "Expected: x.\n<trace>[SR1], [SR99]</trace>"}}),
       {},
       {"reference-to-nothing"},
       ":7: error: SVCP 3 \"TC-002 Extra\": [TC-002] traces to SR99, which no item carries",
       1},
      {"NamedLikeTheLabelsButCarriedByNone",
       With(sound, {{"TC", "TC-002 Extra", "<trace>SR1 SL7 FQ-SYS-9</trace>"}}),
       {},
       {"reference-to-nothing"},
       "traces to SL7,",
       1},
      {"ReferenceDiffersInCase",
       With(sound, {{"TC", "TC-002 Extra", "Expected: x.\n<trace>[sr1]</trace>"}}),
       {},
       {"reference-to-nothing", "test-case-without-trace"},
       "(SRD 1.1 [SR1] differs only in letter case)",
       1},
      {"DisabledRulesGiveNothing",
       With(sound, {{"TC", "TC-002 Extra", "Expected: x.\n<trace>[SR1], [SR99]</trace>"}}),
       {"--disable=label-case,reference-to-nothing"},
       {},
       "0 errors",
       0},
      {"DuplicateLabel",
       With(sound, {{"HLR", "Mass Again", "[SR1] The software shall show the mass."}}),
       {},
       {"duplicate-label"},
       ":7: error: SRD 1.2 \"Mass Again\": [SR1] carries the label SR1, which SRD 1.1 [SR1] carries too",
       1},
      {"LabelsDifferingInCase",
       With(sound, {{"TC", "tc-001 Again", "Expected: x.\n<trace>[SR1]</trace>"}}),
       {},
       {"label-case"},
       "differs only in letter case from the label of SVCP 1 [TC-001]",
       0},
      {"RequirementWithoutLabel",
       With(sound, {{"HLR", "Stop", "[SR 2] The pump shall stop."}}),
       {},
       {"requirement-without-label"},
       "its line \"[SR 2]\" begins with no label",
       1},
      {"HighLevelWithoutLowLevel",
       With(sound, {{"HLR", "Stop", "[SR2] The pump shall stop."}, {"TC", "TC-002 Stop", "<trace>[SR2]</trace>"}}),
       {},
       {"high-level-without-low-level"},
       "[SR2] has no low-level requirement that traces to it",
       1},
      {"NoLowLevelNeededAtLevelD",
       With(sound, {{"HLR", "Stop", "[SR2] The pump shall stop."}, {"TC", "TC-002 Stop", "<trace>[SR2]</trace>"}}),
       {"--level=D"},
       {},
       "0 errors",
       0},
      {"HighLevelWithoutTest",
       With(sound, {{"HLR", "Stop", "[SR2] The pump shall stop."},
                    {"LLR", "Stopper", "[SL2] It shall.\n<trace>[SR2]</trace>"}}),
       {},
       {"high-level-without-test"},
       "[SR2] has no test case that traces to it",
       1},
      {"LowLevelWithoutHighLevel",
       With(sound, {{"LLR", "Loose", "[SL2] It shall.\n<trace>fq_loose.c</trace>"},
                    {"DLLR", "Derived", "[SL3] It shall; given to the safety assessment.\n<trace>fq.c</trace>"}}),
       {},
       {"low-level-without-high-level"},
       "[SL2] traces to no high-level requirement",
       1},
      {"TestCaseWithoutTrace",
       With(sound, {{"TC", "TC-003 Loose", "Expected: x.\n<trace>fq_probe.c</trace>"}}),
       {},
       {"test-case-without-trace"},
       "[TC-003] traces to no item",
       1},
      {"DerivedNotGivenToTheSafetyAssessment",
       With(sound, {{"DHLR", "Derived", "[SR3] It shall.\n<trace>ARCH-1</trace>"},
                    {"DHLR", "Fed Back", "[SR4] It shall.\n<trace>ARCH-2</trace>"},
                    {"TEXT", "Feedback", "SR4 went to the system safety  assessment in May."},
                    {"LLR", "Both", "[SL3] It shall.\n<trace>[SR3] [SR4]</trace>"},
                    {"TC", "TC-003 Both", "<trace>[SR3] [SR4]</trace>"}}),
       {},
       {"derived-not-in-safety-assessment"},
       "[SR3] is a derived requirement",
       0},
      {"SeveralShall",
       Replacing(sound, 0, "[SR1] The software shall compute and Shall show it.\n<trace>S</trace>"),
       {},
       {"several-shall"},
       "says \"shall\" more than once",
       0},
      {"ShallOutsideRequirements",
       With(sound, {{"TC", "TC-002 Output", "The output shall be 3.\n<trace>[SR1]</trace>"},
                    {"DE", "Block", "[D1] The block shall latch; marshall and shallow are no shall."}}),
       {},
       {"shall-outside-requirement", "shall-outside-requirement"},
       "but is a design element",
       0},
      {"TbdAtTheLevel",
       With(sound, {{"TP", "TP-01 Rig", " TBD ", " BA=\"Y1\""}, {"TP", "TP-02 Bench", "TBD"}}),
       {},
       {"tbd-at-level"},
       "[TP-01] is needed at level A and its text is still TBD",
       0},
      {"TbdOnlyAtItsLevel", With(sound, {{"TP", "TP-01 Rig", "TBD", " BA=\"Y1\""}}), {"--level=C"}, {}, "0 errors", 0},
      {"TraceCycle",
       Replacing(sound, 0, "[SR1] The software shall compute.\n<trace>[SL1]</trace>"),
       {},
       {"trace-cycle"},
       "[SR1] traces back to itself through SDD 1 [SL1]",
       1},
      {"SelfReference",
       Replacing(sound, 0, "[SR1] The software shall compute.\n<trace>SR1</trace>"),
       {},
       {"self-reference"},
       "[SR1] names its own label",
       0},
      {"UnterminatedTrace",
       With(sound, {{"TC", "TC-002 Cut", "Expected: x.\n<trace>[SR1]"}}),
       {},
       {"test-case-without-trace", "unterminated-trace"},
       "has a \"<trace>\" without \"</trace>\"",
       1},
  };
}

// Takes a finding to be a line that ends in its rule in brackets; the line with the totals has no
// such ending and is passed over. Labels in a message, such as [SR1], do no harm, because the
// search goes back from the end of the line to the nearest " [".
std::multiset<std::string> RulesOf(const std::string& report) {
  std::multiset<std::string> rules;
  size_t end = 0;
  while ((end = report.find("]\n", end)) != std::string::npos) {
    const size_t open = report.rfind(" [", end);
    // In "x [a-b]\n" end is 6 and open is 1, so three characters from position 3 are taken: "a-b".
    rules.insert(report.substr(open + 2, end - open - 2));
    end += 2;
  }
  return rules;
}

// The leading colons are needed: within this namespace a plain testing would mean rurirud::testing
// and not GoogleTest.
class CheckRuleCase : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CheckRuleCase, FindsThePlantedFaultAndNothingElse) {
  const RuleCase& c = GetParam();
  TempDir dir("check-rule");
  WriteFile(dir.File("project.xml"), Dataset(c.items));
  std::vector<std::string> args{"check"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back("project.xml");
  const RunResult run = RunProject(args, dir.path());
  EXPECT_EQ(c.status, run.status) << run.out << run.err;
  // Comparing the whole multisets fails on a finding too many as well as on one too few, so a rule
  // that fires on a neighbouring item shows up here.
  EXPECT_EQ(c.rules, RulesOf(run.out)) << run.out;
  EXPECT_NE(std::string::npos, run.out.find(c.message)) << run.out;
  EXPECT_EQ("", run.err);
}

// The name of each case becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, CheckRuleCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// "shall" and the safety assessment wherever they fall in a text: at every
// offset from its start, at its very end, in any letter case, in a trace
// block (not counted) and within longer words (not counted either).
TEST(CheckWords, AreFoundAtEveryPlaceOfATextAndOnlyAsWords) {
  std::vector<Item> items;
  for (int k = 0; k <= 40; ++k) {
    // Dots move the words along without becoming part of them, so shall remains a word of its own
    // at each offset.
    const std::string pad(static_cast<size_t>(k), '.');
    const std::string n = std::to_string(k);
    // Both words move, the second twice as fast. With k = 3 the text is "[R3]...shall,...SHALL":
    // the first stands at offset 7, the second at 16, where it also ends the text.
    items.push_back({"HLR", "Twice " + n, "[R" + n + "]" + pad + "shall," + pad + "SHALL"});
    items.push_back({"HLR", "Once " + n, "[Q" + n + "]" + pad + "shall" + pad + "<trace>shall shall</trace>"});
    items.push_back({"DE", "End " + n, "[E" + n + "]" + pad + "sHall"});
    items.push_back({"DE", "Words " + n, "[W" + n + "]" + pad + "shallow marshall shalls" + pad});
    // The mention counts despite the capitals, the tab and the two spaces, and the cut-off "sha"
    // is no shall. The item below stops one letter short of "assessment" at the very end of its
    // text, so it must be reported.
    items.push_back({"DHLR", "Told " + n, "[T" + n + "] It" + pad + "sha goes to the Safety\t  Assessment."});
    items.push_back({"DHLR", "Untold " + n, "[U" + n + "] It" + pad + "safety assessmen"});
  }
  TempDir dir("check-words");
  WriteFile(dir.File("project.xml"), Dataset(items));
  // The dataset has no test cases and no low-level requirements. Disabling high-level-without-test
  // and checking at level D keep those gaps out of the report, so that the word rules alone are
  // counted.
  const RunResult run =
      RunProject({"check", "--level=D", "--disable=high-level-without-test,self-reference", "project.xml"}, dir.path());
  std::multiset<std::string> expected;
  // Of the six items made for each k, three must be reported, Twice, End and Untold, each under a
  // different rule: 123 findings in all for the 41 offsets.
  for (int k = 0; k <= 40; ++k) {
    expected.insert("several-shall");
    expected.insert("shall-outside-requirement");
    expected.insert("derived-not-in-safety-assessment");
  }
  EXPECT_EQ(expected, RulesOf(run.out)) << run.out;
  // Equal counts could still hide one item reported in place of another, so a few findings are
  // looked up by title and label as well.
  for (const char* wanted : {"\"Twice 0\": [R0] says", "\"Twice 40\": [R40] says", "\"End 17\": [E17] says",
                             "\"Untold 33\": [U33] is a derived"}) {
    EXPECT_NE(std::string::npos, run.out.find(wanted)) << wanted << run.out;
  }
}

// The examples, each at its own level and in its own mode, pass the check:
// no error, and no warning but outline items still TBD.
TEST(CheckExamples, PassAtTheirOwnLevels) {
  struct Example {
    const char* name;
    std::vector<std::string> args;
  };
  const std::vector<Example> examples{
      {"fuel-quantity", {"--level=B"}},
      {"brake-temperature", {"--level=C"}},
      {"pump-controller", {"--level=C", "--DO-254"}},
  };
  for (const Example& example : examples) {
    std::vector<std::string> args{"check"};
    args.insert(args.end(), example.args.begin(), example.args.end());
    args.push_back(SourcePath("examples/" + std::string(example.name) + "/" + example.name + ".xml"));
    const RunResult run = RunProject(args);
    EXPECT_EQ(0, run.status) << example.name << "\n" << run.out << run.err;
    // The colon and space before the zero keep a total such as "10 errors" from matching.
    EXPECT_NE(std::string::npos, run.out.find(": 0 errors, ")) << example.name << "\n" << run.out;
    for (const std::string& rule : RulesOf(run.out)) {
      EXPECT_EQ("tbd-at-level", rule) << example.name << "\n" << run.out;
    }
  }
  // Without --DO-254 the DO-254 dataset is checked in its own mode all the same.
  const std::string pump = SourcePath("examples/pump-controller/pump-controller.xml");
  const RunResult own_mode = RunProject({"check", "--level=C", pump});
  const RunResult named_mode = RunProject({"check", "--level=C", "--DO-254", pump});
  EXPECT_EQ(0, own_mode.status) << own_mode.err;
  EXPECT_EQ(named_mode.out, own_mode.out);
}

// Findings come by item, and within one item in the order of the rule
// table, whichever rule found them first: the shall of an earlier test case
// before the trace faults of a later requirement, that requirement's
// several-shall (a text rule) before its self-reference (a trace rule).
TEST(CheckReports, ListFindingsByItemThenByRule) {
  TempDir dir("check-order");
  const std::vector<Item> items = With(
      Sound(), {{"TC", "TC-002 Extra", "Expected: it shall run.\n<trace>[SR1]</trace>"},
                {"HLR", "Stop", "[SR2] The pump shall stop and shall wait.\n<trace>[SR2], [SR98], [SR99]</trace>"}});
  WriteFile(dir.File("project.xml"), Dataset(items));
  const RunResult run = RunProject({"check", "project.xml"}, dir.path());
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = run.out.find("]\n", start)) != std::string::npos; start = end + 2) {
    // The length takes in the closing bracket and leaves out the line break, which the next round
    // skips through end + 2.
    const std::string line = run.out.substr(start, end + 1 - start);
    // Cuts a finding down to its place and rule. In "project.xml:7: error: ..." the search for the
    // second colon starts at position 12, just behind ".xml:", and finds it at 13, which leaves
    // "project.xml:7"; the bracketed rule is then added.
    lines.push_back(line.substr(0, line.find(':', line.find(".xml:") + 5)) + " " + line.substr(line.rfind(" [") + 1));
  }
  EXPECT_EQ(
      (std::vector<std::string>{"project.xml:7 [shall-outside-requirement]", "project.xml:8 [reference-to-nothing]",
                                "project.xml:8 [reference-to-nothing]", "project.xml:8 [high-level-without-low-level]",
                                "project.xml:8 [high-level-without-test]", "project.xml:8 [several-shall]",
                                "project.xml:8 [self-reference]"}),
      lines)
      << run.out;
  // The two reference-to-nothing lines look alike once cut down, so their order, that of the trace
  // block, is checked in the full output.
  EXPECT_LT(run.out.find("SR98"), run.out.find("SR99")) << run.out;
}

TEST(CheckReports, CsvAndJunitCarryTheSameFindings) {
  TempDir dir("check-reports");
  // Chosen to strain both formats: quotes have to be doubled in CSV, and markup characters escaped
  // in XML. The byte 01 is not allowed in XML 1.0 at all, and a lone E9 is not valid UTF-8, so
  // neither can go into the JUnit report as it is.
  const std::vector<Item> items =
      With(Sound(), {{"TC", "TC-002 \"Quoted\" & <odd>", "x\n<trace>[SR99] [\x01\xe9]</trace>"},
                     {"HLR", "Stop", "[SR2] The pump shall stop and shall wait."}});
  WriteFile(dir.File("project.xml"), Dataset(items));
  const RunResult csv = RunProject({"check", "--format=csv", "--disable=label-case", "project.xml"}, dir.path());
  EXPECT_EQ(1, csv.status) << csv.err;
  const std::optional<CsvTable> table = ReadQuotedCsv(csv.out);
  // Stops here if the output cannot be read as CSV, and below if rows are missing, since the later
  // checks index into the table.
  ASSERT_TRUE(table) << csv.out;
  ASSERT_EQ(7u, table->size()) << csv.out;  // header, SR99, the odd name, a test of nothing, three for SR2
  EXPECT_EQ((std::vector<std::string>{"file", "line", "severity", "rule", "document", "section", "title", "label",
                                      "message"}),
            (*table)[0]);
  EXPECT_EQ((std::vector<std::string>{"project.xml", "7", "error", "reference-to-nothing", "SVCP", "3",
                                      "TC-002 \"Quoted\" & <odd>", "TC-002",
                                      "[TC-002] traces to SR99, which no item carries"}),
            (*table)[1]);

  const RunResult junit = RunProject({"check", "--format=junit", "--disable=label-case", "project.xml"}, dir.path());
  EXPECT_EQ(1, junit.status);
  WriteFile(dir.File("report.xml"), junit.out);
  // An independent parser judges whether the report is well-formed; --noout keeps it from printing
  // the document, so the exit status is what counts.
  const RunResult lint = RunProgram({"/usr/bin/xmllint", "--noout", dir.File("report.xml")});
  EXPECT_EQ(0, lint.status) << lint.err << junit.out;
  size_t cases = 0;
  for (size_t at = 0; (at = junit.out.find("<testcase ", at)) != std::string::npos; ++at) ++cases;
  // One test case per rule, whether it found something, found nothing or was disabled. A new rule
  // changes this number.
  EXPECT_EQ(16u, cases);
  EXPECT_NE(std::string::npos, junit.out.find("name=\"reference-to-nothing\">\n   <failure type=\"error\""));
  EXPECT_NE(std::string::npos, junit.out.find("name=\"label-case\">\n   <skipped"));
  // Counts rules with errors and not single findings: SR99 and the odd name fall under one rule
  // and count once, and several-shall, a warning, is left out.
  EXPECT_NE(std::string::npos, junit.out.find("failures=\"4\""));  // names of nothing, the test, SR2 twice
}

TEST(CheckTrouble, UsageMistakesAndUnloadableFilesGiveTwo) {
  TempDir dir("check-trouble");
  WriteFile(dir.File("project.xml"), Dataset(Sound()));
  // Neither the item nor the root is closed, so the file exists but cannot be loaded, unlike
  // missing.xml below.
  WriteFile(dir.File("broken.xml"), "<Sample_Project>\n <Item HINT=\"\">cut off");
  const std::vector<std::vector<std::string>> troubles{
      {"check"},
      {"check", "--level=E", "project.xml"},
      {"check", "--format=xml", "project.xml"},
      {"check", "--disable=no-such-rule", "project.xml"},
      {"check", "missing.xml"},
      {"check", "broken.xml"},
  };
  for (const std::vector<std::string>& args : troubles) {
    const RunResult run = RunProject(args, dir.path());
    // Status 2 keeps a check that could not be done apart from one that was done and found errors,
    // which gives 1. The reason has to appear on the error stream.
    EXPECT_EQ(2, run.status) << args.back() << run.out;
    EXPECT_NE("", run.err) << args.back();
  }
  const RunResult help = RunProject({"check", "--help"}, dir.path());
  EXPECT_EQ(0, help.status);
  // The list includes do254-dataset-in-do178-mode, for which the rule cases above plant no fault.
  for (const char* rule : {"reference-to-nothing", "duplicate-label", "trace-cycle", "do254-dataset-in-do178-mode",
                           "unterminated-trace", "tbd-at-level", "label-case", "self-reference"}) {
    EXPECT_NE(std::string::npos, help.out.find(rule)) << rule;
  }
}

}  // namespace
}  // namespace rurirud::testing
