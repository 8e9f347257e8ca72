// The example projects: grown from the framework templates, loadable and
// savable without change, and built by the real program into valid
// documents that carry the example's figure, table, list, front matter and
// traceability notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "tests/framework/dataset_build.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// One example and what its checks depend on: the framework and do254 choose how it is loaded and
// built, the level chooses which applicability entry has to be set, and the graphics are the files
// copied beside the dataset.
struct ExampleCase {
  const char* name;       // folder and file stem under examples/
  const char* framework;  // template it was grown from
  bool do254;
  char level;  // the level it was pruned to
  std::vector<std::string> graphics;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in listings and failure
// messages instead of dumping the bytes of the struct.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

// Built on the first call and shared by both suites. A new entry joins both at once, but the
// content and identifier checks pick their expected strings by framework and mode, so it would be
// held to the strings of an example already listed.
const std::vector<ExampleCase>& Examples() {
  static const std::vector<ExampleCase> cases{
      {"fuel-quantity", ".template.xml", false, 'B', {"fuel-system.jpg", "fqis-logo.jpg"}},
      {"pump-controller", ".template254.xml", true, 'C', {}},
      {"brake-temperature", "do178c/.template.xml", false, 'C', {}},
  };
  return cases;
}

// With a start position of 0, rfind can match at the beginning only, so this is a prefix test:
// "do178c/.template.xml" passes and ".template.xml" does not.
bool IsDo178c(const ExampleCase& e) { return std::string(e.framework).rfind("do178c/", 0) == 0; }

// "fuel-quantity" gives "FuelQuantity", for test names.
std::string CamelName(const ExampleCase& e) {
  std::string name;
  bool upper = true;
  for (const char* c = e.name; *c != '\0'; ++c) {
    // GoogleTest parameter names may not contain hyphens, so each one is dropped and only marks
    // the next letter for upper case.
    if (*c == '-') {
      upper = true;
      continue;
    }
    // The arithmetic expects a lower-case ASCII letter at the start and after each hyphen: 'q' -
    // 'a' + 'A' gives 'Q'.
    name += upper ? static_cast<char>(*c - 'a' + 'A') : *c;
    upper = false;
  }
  return name;
}

std::string ExampleDir(const ExampleCase& e) { return std::string(RURIRUD_SOURCE_DIR) + "/examples/" + e.name; }
std::string ExamplePath(const ExampleCase& e) { return ExampleDir(e) + "/" + e.name + ".xml"; }

// A copy of the example folder, as an author would have it.
void CopyExample(const ExampleCase& e, const TempDir& dir) {
  WriteFile(dir.File(std::string(e.name) + ".xml"), ReadFile(ExamplePath(e)));
  // Only the graphics listed in the case are copied, so a picture the dataset uses must be listed
  // there to lie beside it during the build.
  for (const std::string& graphic : e.graphics) WriteFile(dir.File(graphic), ReadFile(ExampleDir(e) + "/" + graphic));
}

// The framework item reached by following the types of the item's chain,
// as the editor matches dataset items to the framework.
const DataItem* TemplateMatch(const DataItem& framework, const DataItem& item) {
  std::vector<const DataItem*> chain;
  // Collects the item and its ancestors from the bottom up. The root has no parent and is left
  // out, so for the root itself the chain is empty and the result is nullptr.
  for (const DataItem* up = &item; up->parent != nullptr; up = up->parent) chain.push_back(up);
  const DataItem* candidates = framework.child;
  const DataItem* match = nullptr;
  // Walks the chain backwards, from the top-level group down to the item, and searches only the
  // children of the previous match. Several requirements of one type under the same group
  // therefore all reach the same framework item.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    match = nullptr;
    for (const DataItem* c = candidates; c != nullptr; c = c->next) {
      if (c->type == (*it)->type) {
        match = c;
        break;
      }
    }
    // A single level without a counterpart ends the search, because there is no framework branch
    // left to descend into.
    if (match == nullptr) return nullptr;
    candidates = match->child;
  }
  return match;
}

// Starts at the item itself, so both a figure and everything below it count. A front matter figure
// does not count: the templates have one of their own, so it is still compared with the framework.
bool InFigure(const DataItem& item) {
  for (const DataItem* up = &item; up != nullptr; up = up->parent) {
    if (up->type == "Figure" && !UnderFrontMatter(*up)) return true;
  }
  return false;
}

class ExampleTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleTest, LoadsAndWritesBackTheSameBytes) {
  RootItem root;
  ASSERT_EQ(LoadDataset(ExamplePath(GetParam()), root.item, GetParam().do254), 0);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole datasets, as EXPECT_EQ
  // would.
  EXPECT_TRUE(WrittenBytes(root.item) == ReadFile(ExamplePath(GetParam())));
}

TEST_P(ExampleTest, IsGrownFromItsFrameworkAndPrunedToItsLevel) {
  const ExampleCase& e = GetParam();
  RootItem root, framework;
  ASSERT_EQ(LoadDataset(ExamplePath(e), root.item, e.do254), 0);
  ASSERT_EQ(LoadDataset(std::string(RURIRUD_SOURCE_DIR) + "/framework/" + e.framework, framework.item, e.do254), 0);
  // Levels are consecutive entries starting with A, so 'B' selects kFirstLevelEntry + 1 and 'C'
  // kFirstLevelEntry + 2.
  const int entry = kFirstLevelEntry + (e.level - 'A');
  int requirements = 0, designs = 0, tests = 0;
  for (const DataItem* item : ItemsBelow(root.item)) {
    SCOPED_TRACE(item->title);
    // Checked before figures are skipped, so inserted figures need an entry for the level as well.
    EXPECT_NE(item->applicability[entry], 0u) << "not needed at the example's level";
    if (InFigure(*item)) continue;  // figures are inserted by the author, not copied
    const DataItem* match = TemplateMatch(framework.item, *item);
    // The assertion leaves the whole test at the first item without a counterpart, since the
    // comparisons below dereference match.
    ASSERT_NE(match, nullptr) << "no framework counterpart";
    EXPECT_EQ(item->hint, match->hint);
    // An item keeps the framework's documents or leaves some of them: each
    // requirement, design item and test case stands in its own document only.
    int documents = 0;
    for (int d = 0; d < kDocumentCount; ++d) {
      documents += item->documents[d];
      // Flag by flag, a document may be dropped (0 against 1) but not added (1 against 0).
      EXPECT_LE(item->documents[d], match->documents[d]) << "document " << d;
    }
    // Matches high-level, low-level, hardware and derived requirements alike, because only the
    // prefix and the word have to be present.
    if (item->type.rfind("TBD_", 0) == 0 && item->type.find("Requirement") != std::string::npos) {
      EXPECT_EQ(documents, 1);
    }
    if (item->type == "TBD_Test_Case" || item->type == "TBD_Design_Element") {
      EXPECT_EQ(documents, 1);
    }
    // Unwritten items have passed the structural checks above but are not counted below, so they
    // do not help to reach the minimum numbers.
    if (item->text == "TBD") continue;  // outline the author has not written yet
    const std::string& type = item->type;
    if (type == "TBD_High-Level_Requirement" || type == "TBD_Hardware_Requirement" ||
        type == "TBD_Derived_Requirement") {
      ++requirements;
      EXPECT_NE(item->text.find("[SR"), std::string::npos);
      EXPECT_NE(item->text.find(" shall "), std::string::npos);
      EXPECT_NE(item->text.find("<trace>"), std::string::npos);
    } else if (type == "TBD_Low-Level_Requirement" || type == "TBD_Design_Element") {
      ++designs;
      EXPECT_NE(item->text.find("[SL"), std::string::npos);
      // The position is kept so that the label and file name are searched for from the trace block
      // onwards. The item's own [SL label or a name in its prose before the block does not satisfy
      // them.
      const size_t trace = item->text.find("<trace>");
      ASSERT_NE(trace, std::string::npos);
      // The trace names the label of the requirement the item implements and the source files.
      EXPECT_NE(item->text.find("[SR", trace), std::string::npos);
      EXPECT_TRUE(item->text.find(".c", trace) != std::string::npos ||
                  item->text.find(".vhd", trace) != std::string::npos);
    } else if (type == "TBD_Test_Case") {
      ++tests;
      // The label must follow the opening tag directly. Stopping at "[S" accepts both [SR and [SL
      // labels, as a test case may trace to either kind of requirement.
      EXPECT_NE(item->text.find("<trace>[S"), std::string::npos);
    }
  }
  // Without these minimums, an example whose items were all still "TBD" would pass the loop
  // without any content check.
  EXPECT_GE(requirements, 3);
  EXPECT_GE(designs, 2);
  EXPECT_GE(tests, 5);
  // The title page is filled in.
  for (const char* field : {"Company Name", "Project Name", "Author", "Document Version", "Publication Date"}) {
    const DataItem* item = FindByTitles(root.item, {"Project Overall Information", field});
    ASSERT_NE(item, nullptr) << field;
    // rfind gives 0 only when the text begins with "TBD", the value the templates carry in these
    // fields.
    EXPECT_NE(item->text.rfind("TBD", 0), 0u) << field;
  }
}

// One example in one output format; the format is the program's switch, or "" for SGML.
struct ExampleBuild {
  ExampleCase example;
  std::string format;
};

void PrintTo(const ExampleBuild& b, std::ostream* os) { *os << b.example.name << " " << b.format; }

class ExampleBuildTest : public ::testing::TestWithParam<ExampleBuild> {};

TEST_P(ExampleBuildTest, GivesValidDocumentsWithTheExamplesContent) {
  const ExampleCase& e = GetParam().example;
  TempDir dir("example-build");
  CopyExample(e, dir);
  BatchBuild build = BuildInBatch(dir.path(), std::string(e.name) + ".xml", e.do254, GetParam().format);
  // Everything below reads the output directory, so a failed run stops here and shows the
  // program's own output.
  ASSERT_EQ(build.run.status, 0) << build.run.out << build.run.err;
  int validated = 0;
  EXPECT_EQ(ValidateDocbookDirectory(build.output_directory, &validated), "");
  // An empty error text alone would also fit a directory with too few documents; the count shows
  // that the full set was validated.
  EXPECT_EQ(validated, kDocumentCount);
  if (build.extension == "xml") {
    // As a reader of the raw documents sees them: the standard stylesheets
    // render every document without one complaint.
    for (const std::string& code : DocumentCodes(e.do254)) {
      const std::string path = build.output_directory + "/" + code + ".xml";
      EXPECT_EQ(RenderDocbookHtml(path, dir.File(code + ".html")), "") << code;
    }
  }
  // The build has to place each graphic beside the documents unchanged, so that their references
  // resolve.
  for (const std::string& graphic : e.graphics) {
    EXPECT_EQ(ReadFile(build.output_directory + "/" + graphic), ReadFile(dir.File(graphic))) << graphic;
  }
  // Reads the file anew on each call, with the extension of the format under test: "SRD" becomes
  // SRD.sgml or SRD.xml in the output directory.
  auto document = [&](const std::string& code) {
    return ReadFile(build.output_directory + "/" + code + "." + build.extension);
  };
  // This has to come before the do254 test: the DO-178C example also has do254 false and would
  // otherwise be checked against the fuel quantity strings.
  if (IsDo178c(e)) {
    const std::string srd = document("SRD");
    EXPECT_NE(srd.find("<releaseinfo>Issue A, document BT40-SRD-001</releaseinfo>"), std::string::npos);
    EXPECT_NE(srd.find("<title>Hot Brake Warning</title>"), std::string::npos);
    EXPECT_NE(srd.find("<title>Feedback to the System and Safety Processes</title>"), std::string::npos);
    EXPECT_NE(document("SDD").find("<title>Parameter Data Item Structure</title>"), std::string::npos);
    EXPECT_NE(document("SDD").find("<title>Hot Brake Timer</title>"), std::string::npos);
    const std::string svcp = document("SVCP");
    EXPECT_NE(svcp.find("&rarr; [SR2].</para>"), std::string::npos);
    EXPECT_NE(svcp.find("<title>Parameter Data Item Verification Results</title>"), std::string::npos);
    EXPECT_NE(svcp.find("<title>Trace Data</title>"), std::string::npos);
    EXPECT_NE(document("SCI").find("<title>Parameter Data Item File</title>"), std::string::npos);
    // The tool qualification branch was kept, the other supplements deleted; level A's
    // verification of added object code was pruned.
    const std::string psac = document("PSAC");
    EXPECT_NE(psac.find("<title>Tool Qualification Levels</title>"), std::string::npos);
    EXPECT_EQ(psac.find("<title>Models in the Plans</title>"), std::string::npos);
    EXPECT_EQ(document("SVP").find("<title>Verification of Additional Code</title>"), std::string::npos);
    EXPECT_NE(document("SVP").find("<title>Statement Coverage</title>"), std::string::npos);
  } else if (!e.do254) {
    const std::string srd = document("SRD");
    EXPECT_NE(srd.find("<releaseinfo>Issue B, document FQ200-SRD-001</releaseinfo>"), std::string::npos);
    EXPECT_NE(srd.find("<legalnotice>"), std::string::npos);
    // The reference carries the file name without its extension, although the file copied is
    // fqis-logo.jpg.
    EXPECT_NE(srd.find("<graphic fileref=\"fqis-logo\""), std::string::npos);
    EXPECT_NE(srd.find("<title>Tank Mass Computation</title>"), std::string::npos);
    const std::string sdd = document("SDD");
    EXPECT_NE(sdd.find("<figure><title>The two processing channels and their interfaces</title>"), std::string::npos);
    EXPECT_NE(sdd.find("<itemizedlist>"), std::string::npos);
    EXPECT_NE(sdd.find("<table frame=\"all\">"), std::string::npos);
    EXPECT_NE(sdd.find("<title>Probe Sampling</title>"), std::string::npos);
    // A test case's note names the labels of its trace block.
    const std::string svcp = document("SVCP");
    // The section number is part of the expected text, so adding or moving sections ahead of this
    // test case in the example can change it.
    EXPECT_NE(svcp.find("<para>SVCP section 8.1 &rarr; [SR1].</para>"), std::string::npos);
    EXPECT_NE(svcp.find("<para>SAS section"), std::string::npos);
  } else {
    EXPECT_NE(document("HRD").find("<title>Pump Command</title>"), std::string::npos);
    EXPECT_NE(document("HTPR").find("&rarr; [SR2].</para>"), std::string::npos);
    EXPECT_NE(document("HDRD").find("<title>Command Synchroniser</title>"), std::string::npos);
  }
}

std::vector<ExampleBuild> ExampleBuilds() {
  std::vector<ExampleBuild> cases;
  for (const ExampleCase& e : Examples()) {
    // Pairs each example with each format, so every combination becomes a separate test with its
    // own build.
    for (const std::string& format : OutputFormats()) cases.push_back({e, format});
  }
  return cases;
}

TEST_P(ExampleTest, MergedRequirementsAndDesignDocumentCarriesItsIdentifier) {
  const ExampleCase& e = GetParam();
  TempDir dir("example-merged");
  CopyExample(e, dir);
  // The empty format selects SGML, which is why the file names below end in .sgml.
  BatchBuild build = BuildInBatch(dir.path(), std::string(e.name) + ".xml", e.do254, "", {"--combine-srd-sdd"});
  ASSERT_EQ(build.run.status, 0) << build.run.out << build.run.err;
  EXPECT_EQ(ValidateDocbookDirectory(build.output_directory), "");
  const std::string merged = ReadFile(build.output_directory + (e.do254 ? "/HRD-HDRD.sgml" : "/SRD-SDD.sgml"));
  // As above, the DO-254 mode is told apart first and DO-178C next, leaving the DO-178B example
  // for the last branch.
  const char* identifier = e.do254       ? "FPC10-HRD-HDRD-01</releaseinfo>"
                           : IsDo178c(e) ? "BT40-SRD-SDD-001</releaseinfo>"
                                         : "FQ200-SRD-SDD-001</releaseinfo>";
  EXPECT_NE(merged.find(identifier), std::string::npos);
  // In the software modes the merged document takes the place of the separate design description.
  EXPECT_EQ(FileExists(build.output_directory + "/SDD.sgml"), false);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(Examples()),
                         [](const auto& info) { return CamelName(info.param); });

INSTANTIATE_TEST_SUITE_P(AllFormats, ExampleBuildTest, ::testing::ValuesIn(ExampleBuilds()), [](const auto& info) {
  // substr(2) strips the two leading characters of the switch, which are not allowed in a test
  // name; the empty SGML format needs a name of its own, as in "PumpController_sgml".
  return CamelName(info.param.example) + "_" + (info.param.format.empty() ? "sgml" : info.param.format.substr(2));
});

}  // namespace
}  // namespace rurirud::testing
