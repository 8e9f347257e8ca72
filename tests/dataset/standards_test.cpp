// Telling a dataset's standard: the identifiers, the applicability markings
// and the DO-178C root, with the real framework templates as the tie-breaker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/dataset_reader.h"
#include "dataset/standards.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a basis is added.
const char* BasisName(StandardBasis basis) {
  switch (basis) {
    case StandardBasis::Untold:
      return "untold";
    case StandardBasis::Signals:
      return "signals";
    case StandardBasis::Templates:
      return "templates";
    case StandardBasis::ModeOnly:
      return "mode only";
  }
  // Reached only when the value is none of the enumerators above.
  return "?";
}

// The front-matter group with identifier items of the given codes.
std::string FrontMatter(const std::vector<std::string>& codes) {
  std::string group = " <Project_Overall_Information HINT=\"\">\n";
  // "PHAC" becomes `<PHAC_Identifier HINT="">x</PHAC_Identifier>`; an empty list leaves the group
  // with no items.
  for (const std::string& code : codes) group += "  <" + code + "_Identifier HINT=\"\">x</" + code + "_Identifier>\n";
  return group + " </Project_Overall_Information>\n";
}

// One dataset and the two verdicts expected for it, spelled exactly as Told() joins them, since
// the test compares whole strings.
struct DetectionCase {
  const char* name;
  std::string dataset;
  const char* with_templates;     // standard, then basis: "DO-178B templates"
  const char* without_templates;  // the same with no templates to match
};

// A null standard is allowed, because StandardName() turns it into "unknown"; a dataset that
// nothing identifies therefore reads "unknown untold".
std::string Told(const StandardDetection& found) {
  return std::string(StandardName(found.standard)) + " " + BasisName(found.basis);
}

TEST(StandardDetection, TheFirstSignalThatTellsWinsAndTemplatesBreakTies) {
  // PHAC and HDP against SVCP is two hardware identifiers to one, so DO-254 wins by count. PHAC
  // against PSAC is one each, so the N2 marking has to settle it.
  const std::vector<DetectionCase> cases = {
      {"hardware identifiers outweigh one objective value",
       "<P>\n" + FrontMatter({"PHAC", "HDP"}) + " <A HINT=\"\" BB=\"Y1\">x</A>\n</P>\n", "DO-254 signals",
       "DO-254 signals"},
      {"software identifiers: DO-178B or DO-178C by template", "<P>\n" + FrontMatter({"PSAC", "SDP"}) + "</P>\n",
       "DO-178B templates", "DO-178B mode only"},
      {"more hardware than software identifiers", "<P>\n" + FrontMatter({"PHAC", "HDP", "SVCP"}) + "</P>\n",
       "DO-254 signals", "DO-254 signals"},
      {"as many of each: the markings tell",
       "<P>\n" + FrontMatter({"PHAC", "PSAC"}) + " <A HINT=\"\" BB=\"N2\">x</A>\n</P>\n", "DO-254 signals",
       "DO-254 signals"},
      {"control categories only", "<P>\n <A HINT=\"\" BB=\"N1\" BC=\"N2\">x</A>\n</P>\n", "DO-254 signals",
       "DO-254 signals"},
      {"objective values, types of no framework", "<P>\n <A HINT=\"\" BB=\"Y2\">x</A>\n</P>\n", "DO-178B mode only",
       "DO-178B mode only"},
      {"the DO-178C root", "<DO-178C_Project>\n" + FrontMatter({"PSAC"}) + "</DO-178C_Project>\n", "DO-178C signals",
       "DO-178C signals"},
      {"the DO-178C root alone", "<DO-178C_Project>\n <A HINT=\"\">x</A>\n</DO-178C_Project>\n", "DO-178C signals",
       "DO-178C signals"},
      {"hardware identifiers under the DO-178C root",
       "<DO-178C_Project>\n" + FrontMatter({"PHAC"}) + "</DO-178C_Project>\n", "DO-254 signals", "DO-254 signals"},
      {"nothing tells, nothing matches", "<P>\n <A HINT=\"\">x</A>\n</P>\n", "unknown untold", "unknown untold"},
      {"nothing tells but the types",
       "<P>\n <Project_Overall_Information HINT=\"\">x</Project_Overall_Information>\n</P>\n", "DO-178B templates",
       "unknown untold"},
  };
  TempDir dir("standards");
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file, so the load below must follow this write.
    WriteFile(dir.File("d.xml"), c.dataset);
    RootItem root;
    ApplicabilityMarkings markings;
    // Every case loads with the DO-254 mode off, so a DO-254 verdict here has to come from the
    // dataset itself. The load also fills the markings that both detections read.
    ASSERT_EQ(0, LoadDataset(dir.File("d.xml"), root.item, false, &markings));
    FrameworkTemplates templates(RURIRUD_BIN_DIR);
    EXPECT_EQ(c.with_templates, Told(DetectStandard(root.item, markings, &templates)));
    // Null takes the tie-breaker away: PSAC with SDP drops from "DO-178B templates" to "DO-178B
    // mode only", and the case with only a known type drops to "unknown untold".
    EXPECT_EQ(c.without_templates, Told(DetectStandard(root.item, markings, nullptr)));
  }
}

// The frameworks and the example projects, read as each program reads
// them: in their own mode, with the markings the file held.
TEST(StandardDetection, TellsEachFrameworkAndExample) {
  struct Case {
    std::string file;
    bool do254_mode;
    const char* standard;
  };
  const std::string bin = RURIRUD_BIN_DIR;
  const std::string examples = std::string(RURIRUD_SOURCE_DIR) + "/examples/";
  // The pump controller and the brake temperature projects appear in both modes with the same
  // expected standard: the mode they are read in must not change the verdict.
  const std::vector<Case> cases = {
      {bin + "/.template.xml", false, "DO-178B"},
      {bin + "/.template254.xml", true, "DO-254"},
      {bin + "/do178c/.template.xml", false, "DO-178C"},
      {examples + "fuel-quantity/fuel-quantity.xml", false, "DO-178B"},
      {examples + "pump-controller/pump-controller.xml", true, "DO-254"},
      {examples + "pump-controller/pump-controller.xml", false, "DO-254"},
      {examples + "brake-temperature/brake-temperature.xml", false, "DO-178C"},
      {examples + "brake-temperature/brake-temperature.xml", true, "DO-178C"},
  };
  FrameworkTemplates templates(RURIRUD_BIN_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.do254_mode ? " as DO-254" : ""));
    RootItem root;
    ApplicabilityMarkings markings;
    ASSERT_EQ(0, LoadDataset(c.file, root.item, c.do254_mode, &markings));
    const StandardDetection found = DetectStandard(root.item, markings, &templates);
    EXPECT_STREQ(c.standard, StandardName(found.standard));
    // The name alone could be right with just one kind of evidence, so both flags are required as
    // well.
    EXPECT_TRUE(found.by_identifiers);
    EXPECT_TRUE(found.by_markings);
  }
}

// A template that is missing leaves its standard out of the tie-break.
TEST(StandardDetection, AMissingTemplateMatchesNothing) {
  TempDir dir("standards-missing");
  // Only this template exists in the directory. It has the same root and single item as the
  // dataset, so any match can come from DO-178B alone.
  WriteFile(dir.File(".template.xml"),
            "<P>\n <Project_Overall_Information HINT=\"\">x</Project_Overall_Information>\n</P>\n");
  WriteFile(dir.File("d.xml"), "<P>\n <Project_Overall_Information HINT=\"\">x</Project_Overall_Information>\n</P>\n");
  RootItem root;
  ApplicabilityMarkings markings;
  ASSERT_EQ(0, LoadDataset(dir.File("d.xml"), root.item, false, &markings));
  FrameworkTemplates templates(dir.path());
  // FindStandard() gives null for a name it does not know, so only names from the table may be
  // dereferenced like this. The expected count is 1 although the roots are alike too: the root is
  // not counted.
  EXPECT_EQ(1, templates.MatchedItems(*FindStandard("DO-178B"), root.item));
  EXPECT_EQ(0, templates.MatchedItems(*FindStandard("DO-254"), root.item));
  // Must come after the DO-254 lookup: it checks that the absent template leaves no error in the
  // record of the dataset's own successful load.
  EXPECT_EQ(0, LastLoadError().code);
  EXPECT_EQ("DO-178B templates", Told(DetectStandard(root.item, markings, &templates)));
}

TEST(StandardTable, NamesAreFoundWhateverTheirCase) {
  for (const Standard& standard : kStandards) {
    std::string lower = standard.name;
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Compares addresses, so the result must be the table's own entry and not an equal copy; the
    // loop variable has to stay a reference for this.
    EXPECT_EQ(&standard, FindStandard(lower));
  }
  // A mere prefix of "DO-178B" and "DO-178C" must not match either of them.
  EXPECT_EQ(nullptr, FindStandard("DO-178"));
  EXPECT_STREQ("unknown", StandardName(nullptr));
}

}  // namespace
}  // namespace rurirud::testing
