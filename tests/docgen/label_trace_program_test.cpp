// The real program in batch mode ends every traceable item's note with its
// up and down trace, in SGML and the XML versions, in both modes and with
// the merged document, and the documents stay valid.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// One run of the program: the switches it gets, texts that named files must hold and texts that
// must be absent. The file names follow from the switches, as "--combine-srd-sdd" gives
// SRD-SDD.sgml and "--x45" gives SRD.xml. An empty `expected` leaves the validators and the absent
// texts as the checks.
struct LabelTraceCase {
  const char* name;
  std::vector<std::string> switches;
  // In "FILE" of the documents folder, each of these texts.
  std::vector<std::pair<std::string, std::string>> expected;
  // Texts none of the documents holds.
  std::vector<std::string> absent;
};

// The trace lines a document holds.
std::vector<std::string> TraceLines(const std::string& document) {
  std::vector<std::string> lines;
  // Accepts plain text and inline elements one level deep, such as an emphasis around a label.
  // Text parts stop at the next "<", so a match cannot run past the end of its own paragraph into
  // the next one.
  static const std::regex line("<para>Trace[sd] (to|by): [^<]*(<[^/][^>]*>[^<]*</[a-z]+>[^<]*)*</para>");
  for (auto it = std::sregex_iterator(document.begin(), document.end(), line); it != std::sregex_iterator(); ++it) {
    lines.push_back(it->str());
  }
  return lines;
}

std::vector<LabelTraceCase> Cases() {
  // The closing note tag belongs to the expected text: it proves that the trace is the last thing
  // in the note, with nothing after it.
  const std::string requirement =
      "<para>Traces to: SYS-1</para><para>Traced by: SDD section 2 [LR1]; SVCP section 2 TC-001</para></note>";
  // The note's own section lines stay as they were, the trace follows them.
  const std::string framework_item =
      "<para>SRD section 3 &rarr; SDD section 3.</para><para>SYS-2 &rarr; SRD section 3</para>"
      "<para>Traces to: SYS-2</para><para>Traced by: SVCP section 4.1</para></note>";
  const std::string design =
      "<para>Traces to: SRD section 2 [HR1]; [DR1]; src/probe&#38;io.c</para>"
      "<para>Traced by: SVCP section 3 TC-101</para></note>";
  // A label shown with a section, "SDD section 2 [LR1]", stands beside one shown alone, "[HR9]";
  // the second must not get an empty section reference.
  const std::string test_case =
      "<para>SVCP section 3 &rarr; [LR1] [HR9].</para><para>Traces to: SDD section 2 [LR1]; [HR9]</para></note>";
  return {
      {"sgml",
       {},
       {{"SRD.sgml", requirement}, {"SRD.sgml", framework_item}, {"SDD.sgml", design}, {"SVCP.sgml", test_case}},
       {}},
      {"x45", {"--x45"}, {{"SRD.xml", requirement}, {"SDD.xml", design}, {"SVCP.xml", test_case}}, {}},
      {"x412", {"--x412"}, {{"SRD.xml", framework_item}, {"SDD.xml", design}, {"SVCP.xml", test_case}}, {}},
      {"do254",
       {"--DO-254"},
       {{"HRD.sgml", "<para>Traced by: HDRD section 2 [LR1]; HTPR section 2 TC-001</para>"},
        {"HDRD.sgml", "<para>Traces to: HRD section 2 [HR1]; [DR1]; src/probe&#38;io.c</para>"},
        {"HTPR.sgml", "<para>Traces to: HDRD section 2 [LR1]; [HR9]</para>"}},
       {"SRD section", "SVCP section"}},
      // The merged document names its two numberings apart, and never a section without number.
      {"combined",
       {"--combine-srd-sdd"},
       {{"SRD-SDD.sgml", "<para>Traced by: SRD/SDD section 2 [LR1]; SVCP section 2 TC-001</para>"},
        {"SRD-SDD.sgml", "<para>Traces to: SRD section 2 [HR1]; [DR1]; src/probe&#38;io.c</para>"},
        {"SVCP.sgml", "<para>Traces to: SRD/SDD section 2 [LR1]; [HR9]</para>"},
        {"SVCP.sgml", "<para>Traces to: SRD/SDD section 3 [HR2]</para>"}},
       {}},
      {"do254-combined-x43",
       {"--DO-254", "--combine-srd-sdd", "--x43"},
       {{"HRD-HDRD.xml", "<para>Traced by: HRD/HDRD section 2 [LR1]; HTPR section 2 TC-001</para>"},
        {"HDRD.xml", "<para>Traces to: HRD section 2 [HR1]; [DR1]; src/probe&#38;io.c</para>"},
        {"HTPR.xml", "<para>Traces to: HRD/HDRD section 2 [LR1]; [HR9]</para>"}},
       {}},
      {"no-forward-trace",
       {"--no-forward-trace"},
       {{"SDD.sgml", "<para>Traces to: SRD section 2 [HR1]; [DR1]; src/probe&#38;io.c</para></note>"},
        {"SRD.sgml", "<note><title>Traceability</title><para>Traces to: SYS-1</para></note>"}},
       {"Traced by:"}},
      {"no-label-trace", {"--no-label-trace"}, {}, {"Traces to:", "Traced by:"}},
  };
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LabelTraceCase& c, std::ostream* os) { *os << c.name; }

class LabelTraceProgram : public ::testing::TestWithParam<LabelTraceCase> {};

// Builds the shared fixture with the case's switches, validates the whole folder, then looks for
// the expected texts in their files. After that it goes through the trace documents that exist and
// checks the absent texts and the form of each trace line.
TEST_P(LabelTraceProgram, NotesShowTheTraceAndStayValid) {
  const LabelTraceCase& c = GetParam();
  TempDir dir("label-trace");
  WriteFile(dir.File("dataset.xml"),
            ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/tests/docgen/fixtures/label-trace/dataset.xml"));
  // The switches go before the dataset's name, which stays the last argument.
  std::vector<std::string> argv{BinPath("Rurirud"), "-l=0", "--batch", "-o"};
  argv.insert(argv.end(), c.switches.begin(), c.switches.end());
  argv.push_back("dataset.xml");
  const RunResult run = RunProgram(argv, dir.path());
  ASSERT_EQ(0, run.status) << run.out << run.err;
  const std::string folder = dir.File("dataset.documents");
  EXPECT_EQ("", ValidateDocbookDirectory(folder));
  for (const auto& [file, text] : c.expected) {
    EXPECT_NE(std::string::npos, ReadFile(folder + "/" + file).find(text)) << file << " lacks " << text;
  }
  // The extension decides which files the loop below opens, and files that do not exist are
  // skipped. A case with another "--x" switch must be added here too, or the loop looks for .sgml
  // files and checks nothing.
  const bool xml = std::find(c.switches.begin(), c.switches.end(), "--x45") != c.switches.end() ||
                   std::find(c.switches.begin(), c.switches.end(), "--x412") != c.switches.end() ||
                   std::find(c.switches.begin(), c.switches.end(), "--x43") != c.switches.end();
  const bool do254 = std::find(c.switches.begin(), c.switches.end(), "--DO-254") != c.switches.end();
  const char* ext = xml ? ".xml" : ".sgml";
  // Lists the codes of both modes and of the merged documents; a run writes just some of them.
  for (const char* code : {"SRD", "SDD", "SVCP", "SRD-SDD", "HRD", "HDRD", "HTPR", "HRD-HDRD"}) {
    const std::string path = folder + "/" + code + ext;
    if (!FileExists(path)) continue;
    const std::string document = ReadFile(path);
    for (const std::string& text : c.absent) EXPECT_EQ(std::string::npos, document.find(text)) << code << ": " << text;
    // Every section a trace line names has its number.
    for (const std::string& line : TraceLines(document)) {
      // "SRD section 2 [HR1]" passes, while "SRD section [HR1]" fails because no digit follows the
      // word.
      EXPECT_FALSE(std::regex_search(line, std::regex("section [^0-9]"))) << code << ": " << line;
      // Each mode must name its own documents only. The plain search suffices because "HDRD"
      // contains neither "SRD" nor "HRD".
      EXPECT_EQ(std::string::npos, line.find(do254 ? "SRD" : "HRD")) << code << ": " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, LabelTraceProgram, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LabelTraceCase>& info) {
                           std::string name = info.param.name;
                           // GoogleTest names may hold letters, digits and underscores, so
                           // "do254-combined-x43" becomes "do254_combined_x43".
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

// A dataset whose trace blocks name no label of its own builds the same
// bytes whether the label trace is on or off.
TEST(LabelTraceProgram, DatasetWithoutLabelReferencesIsUnchanged) {
  // Both runs use the label-trace fixture with its bracketed labels rewritten, so "[HR1]" becomes
  // "SYS-HR1" and no longer names an item's label.
  const std::string source =
      ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/tests/docgen/fixtures/label-trace/dataset.xml");
  // The same items, their trace blocks naming only outside names.
  const std::string unlabelled = std::regex_replace(source, std::regex("\\[(HR|LR|DR)([0-9])\\]"), "SYS-$1$2");
  // Guards the test itself: if the fixture stopped using such labels, the replacement would change
  // nothing and the comparison would prove little.
  ASSERT_NE(source, unlabelled);
  std::string documents[2];
  for (int off = 0; off < 2; ++off) {
    TempDir dir("label-trace-off");
    WriteFile(dir.File("dataset.xml"), unlabelled);
    std::vector<std::string> argv{BinPath("Rurirud"), "-l=0", "--batch", "-o", "--x45", "dataset.xml"};
    // Placed right after the program's path, which must stay the first element. Run 0 has the
    // label trace on, run 1 has it off.
    if (off == 1) argv.insert(argv.begin() + 1, "--no-label-trace");
    const RunResult run = RunProgram(argv, dir.path());
    ASSERT_EQ(0, run.status) << run.out << run.err;
    for (const char* code : {"SRD", "SDD", "SVCP", "SAS"}) {
      documents[off] += ReadFile(dir.File(std::string("dataset.documents/") + code + ".xml"));
    }
  }
  EXPECT_EQ(documents[1], documents[0]);
  EXPECT_EQ(std::string::npos, documents[0].find("Traces to:"));
  // The Traceability notes are still there, so the equal bytes do not come from documents without
  // any trace.
  EXPECT_NE(std::string::npos, documents[0].find("Traceability"));
}

}  // namespace
}  // namespace rurirud::testing
