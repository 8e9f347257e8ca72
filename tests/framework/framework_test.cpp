// The framework templates (DO-178B, DO-254, DO-178C): their file format, front matter, hints and
// applicability, and the documents they give, whole and pruned, built by the
// real program and checked by the real DocBook validators.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "dataset/prune.h"
#include "tests/framework/dataset_build.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

struct TemplateCase {
  const char* name;
  const char* file;
  bool do254;
  std::vector<std::string> a_only_leaf;  // removed by every prune
  std::vector<std::string> d_leaf;       // kept by every prune
};

const std::vector<TemplateCase>& Templates() {
  static const std::vector<TemplateCase> cases{
      {"DO178B",
       ".template.xml",
       false,
       {"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis",
        "Modified Condition/Decision Coverage"},
       {"Software Requirements Data", "High-Level Requirements", "High-Level Requirement", "Test Case"}},
      {"DO254",
       ".template254.xml",
       true,
       {"Hardware Validation and Verification Plan", "Additional Assurance for Level A and B", "Full Element Coverage"},
       {"Hardware Requirements Data", "Hardware Requirements", "Hardware Requirement", "Test Case"}},
      {"DO178C",
       "do178c/.template.xml",
       false,
       {"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis",
        "Verification of Additional Code"},
       {"Software Requirements Data", "High-Level Requirements", "High-Level Requirement", "Test Case"}},
  };
  return cases;
}

std::string TemplatePath(const TemplateCase& t) { return std::string(RURIRUD_SOURCE_DIR) + "/framework/" + t.file; }

void LoadTemplate(const TemplateCase& t, RootItem& root) {
  ASSERT_EQ(LoadDataset(TemplatePath(t), root.item, t.do254), 0) << TemplatePath(t);
}

// An applicability entry as the file writes it, "--" for an empty entry.
std::string Code(uint32_t entry) {
  if (entry == 0) return "--";
  const char objective[] = {'N', 'Y', 'I'};
  const char category[] = {'N', '2', '1'};
  return std::string(1, objective[ObjectiveValue(entry) % 3]) + category[ControlCategory(entry) % 3];
}

std::array<std::string, 5> Levels(const DataItem& item) {
  std::array<std::string, 5> codes;
  for (int level = 0; level < 5; ++level) codes[level] = Code(item.applicability[kFirstLevelEntry + level]);
  return codes;
}

int SentenceCount(const std::string& hint) {
  int count = 0;
  for (size_t i = 0; i < hint.size(); ++i) {
    if ((hint[i] == '.' || hint[i] == '?') && (i + 1 == hint.size() || hint[i + 1] == ' ')) ++count;
  }
  return count;
}

// Parameters print as their names in test listings.
void PrintTo(const TemplateCase& t, std::ostream* os) { *os << t.name; }

class TemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateTest, LoadsAndWritesBackTheSameBytes) {
  RootItem root;
  LoadTemplate(GetParam(), root);
  const std::string original = ReadFile(TemplatePath(GetParam()));
  ASSERT_FALSE(original.empty());
  EXPECT_TRUE(WrittenBytes(root.item) == original) << "WriteItems of the loaded template differs from the file";
  // The copy beside the program is the same file.
  EXPECT_TRUE(ReadFile(BinPath(GetParam().file)) == original);
}

TEST_P(TemplateTest, FrontMatterGroupHoldsEveryTitlePageValueAsTbd) {
  RootItem root;
  LoadTemplate(GetParam(), root);
  const DataItem* group = root.item.child;
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->type, "Project_Overall_Information");

  std::vector<std::string> types;
  for (const DataItem* c = group->child; c != nullptr; c = c->next) types.push_back(c->type);
  EXPECT_EQ(types, (std::vector<std::string>{"Company_Name", "Project_Name", "Author", "Document_Version",
                                             "Publication_Date", "Copyright", "Legal_Notice", "Figure"}));

  const DataItem* version = FindByTitles(*group, {"Document Version"});
  ASSERT_NE(version, nullptr);
  std::vector<std::string> identifiers;
  for (const DataItem* c = version->child; c != nullptr; c = c->next) identifiers.push_back(c->type);
  std::vector<std::string> expected;
  for (const std::string& code : DocumentCodes(GetParam().do254)) expected.push_back(code + "_Identifier");
  expected.push_back(GetParam().do254 ? "HRD&#47;HDRD_Identifier" : "SRD&#47;SDD_Identifier");
  EXPECT_EQ(identifiers, expected);

  const DataItem* copyright = FindByTitles(*group, {"Copyright"});
  ASSERT_NE(copyright, nullptr);
  ASSERT_NE(copyright->child, nullptr);
  EXPECT_EQ(copyright->child->type, "Years");
  ASSERT_NE(copyright->child->next, nullptr);
  EXPECT_EQ(copyright->child->next->type, "Holder");
  const DataItem* figure = FindByTitles(*group, {"Figure"});
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(figure->child, nullptr);
  EXPECT_EQ(figure->child->type, "Filename");

  // Nothing of it shows until the project fills it in, and none of it is a section.
  EXPECT_EQ(version->text, "TBD");
  for (const DataItem* item : ItemsBelow(*group)) {
    if (IsLeaf(*item)) {
      EXPECT_EQ(item->text, "TBD") << item->title;
    }
    for (int flag : item->documents) EXPECT_EQ(flag, 0) << item->title;
  }
  for (int flag : group->documents) EXPECT_EQ(flag, 0);
}

TEST_P(TemplateTest, EveryItemHasAShortHintAndEveryLeafItsLevels) {
  RootItem root;
  LoadTemplate(GetParam(), root);
  for (const DataItem* item : ItemsBelow(root.item)) {
    SCOPED_TRACE(item->title);
    ASSERT_FALSE(item->hint.empty());
    for (unsigned char c : item->hint) EXPECT_TRUE(c >= 32 && c <= 126);
    EXPECT_GE(SentenceCount(item->hint), 1) << item->hint;
    EXPECT_LE(SentenceCount(item->hint), 4) << item->hint;
    if (IsLeaf(*item)) {
      bool needed = false;
      for (int level = 0; level < 5; ++level) needed |= item->applicability[kFirstLevelEntry + level] != 0;
      EXPECT_TRUE(needed) << "a leaf without applicability is never pruned";
      EXPECT_FALSE(item->text.empty());
    }
    // In DO-254 mode only control categories carry the levels.
    if (GetParam().do254) {
      for (uint32_t entry : item->applicability) EXPECT_EQ(ObjectiveValue(entry), 0u);
    }
    // The editor finds framework items by their types: siblings must differ.
    std::set<std::string> seen;
    for (const DataItem* c = item->child; c != nullptr; c = c->next) {
      EXPECT_TRUE(seen.insert(c->type).second) << "two children of type " << c->type;
    }
    // Entries 0 to 2 are not levels; the templates leave them alone.
    for (int entry = 0; entry < kFirstLevelEntry; ++entry) EXPECT_EQ(item->applicability[entry], 0u);
  }
}

TEST_P(TemplateTest, EveryDocumentHasSectionsAndRepeatableTraceableItems) {
  RootItem root;
  LoadTemplate(GetParam(), root);
  for (int index = 0; index < kDocumentCount; ++index) {
    EXPECT_GT(SectionCount(root.item, index), 0) << DocumentCodes(GetParam().do254)[index];
  }
  const DataItem* requirement = FindByTitles(root.item, {GetParam().d_leaf.begin(), GetParam().d_leaf.end() - 1});
  ASSERT_NE(requirement, nullptr);
  EXPECT_EQ(requirement->type.rfind("TBD_", 0), 0u) << requirement->type;
  const DataItem* test_case = FindByTitles(root.item, GetParam().d_leaf);
  ASSERT_NE(test_case, nullptr);
  EXPECT_EQ(test_case->type, "TBD_Test_Case");
  // Each requirement, design item and test case is in its own document only,
  // where its hint says how to label it and what its trace block names.
  const std::map<std::string, int> own_document{{"TBD_High-Level_Requirement", 8},
                                                {"TBD_Hardware_Requirement", 8},
                                                {"TBD_Derived_Requirement", 8},
                                                {"TBD_Low-Level_Requirement", 9},
                                                {"TBD_Derived_Low-Level_Requirement", 9},
                                                {"TBD_Design_Element", 9},
                                                {"TBD_Test_Case", 10}};
  int traceable = 0;
  for (const DataItem* item : ItemsBelow(root.item)) {
    auto own = own_document.find(item->type);
    if (own == own_document.end()) continue;
    ++traceable;
    SCOPED_TRACE(item->parent->title + " / " + item->title);
    for (int index = 0; index < kDocumentCount; ++index) EXPECT_EQ(item->documents[index], index == own->second);
    EXPECT_NE(item->hint.find(own->second == 10 ? "title with its identifier" : "begins with its label"),
              std::string::npos)
        << item->hint;
    EXPECT_NE(item->hint.find("trace block"), std::string::npos) << item->hint;
  }
  EXPECT_GE(traceable, GetParam().do254 ? 6 : 9);
  // Summary items link the accomplishment summary to the verification document.
  int summary_items = 0;
  for (const DataItem* item : ItemsBelow(root.item)) {
    if (item->type.rfind("TBD", 0) == 0 && item->documents[13] && item->documents[10]) ++summary_items;
  }
  EXPECT_GT(summary_items, 0);
}

// Like real project documents, every document of the DO-178B and DO-254
// frameworks opens with its introduction, references and glossary, at every
// level where it has sections.
TEST(TemplateOpening, EveryDocumentOpensWithIntroductionReferencesAndGlossary) {
  for (const TemplateCase& t : {Templates()[0], Templates()[1]}) {
    for (char level : {'A', 'B', 'C', 'D'}) {
      SCOPED_TRACE(std::string(t.name) + " level " + level);
      RootItem root;
      LoadTemplate(t, root);
      PropagateApplicability(root.item, t.do254);
      PruneToLevel(&root.item, kFirstLevelEntry + (level - 'A'));
      for (int index = 0; index < kDocumentCount; ++index) {
        std::vector<std::string> top;  // the document's top-level sections, in order
        for (const DataItem* group = root.item.child; group != nullptr; group = group->next) {
          for (const DataItem* item = group->child; item != nullptr; item = item->next) {
            if (item->documents[index] && !UnderFrontMatter(*item)) top.push_back(item->title);
          }
        }
        const std::string code = DocumentCodes(t.do254)[index];
        ASSERT_FALSE(top.empty()) << code;
        // The standards that a level does not call for keep only their scope item.
        if (top.size() == 1 && top[0] == "Scope of the Standard") continue;
        ASSERT_GE(top.size(), 4u) << code;
        EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 3),
                  (std::vector<std::string>{"Introduction", "References", "Abbreviations and Glossary"}))
            << code;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateTest, ::testing::ValuesIn(Templates()),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ applicability

struct Objective {
  bool do254;
  std::vector<std::string> path;
  std::array<std::string, 5> levels;  // A..E as the file writes them; "--" not needed
};

void PrintTo(const Objective& o, std::ostream* os) { *os << o.path.back(); }

class ObjectiveTest : public ::testing::TestWithParam<Objective> {};

TEST_P(ObjectiveTest, MatchesTheStandardsTables) {
  const Objective& o = GetParam();
  RootItem root;
  LoadTemplate(Templates()[o.do254 ? 1 : 0], root);
  const DataItem* item = FindByTitles(root.item, o.path);
  ASSERT_NE(item, nullptr) << o.path.back();
  EXPECT_EQ(Levels(*item), o.levels) << o.path.back();
}

const std::vector<Objective>& Objectives() {
  static const std::vector<Objective> cases{
      // Structural coverage: MC/DC at A only, decision coverage at A and B,
      // statement coverage down to C; with independence wherever A and B need them.
      {false,
       {"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis",
        "Modified Condition/Decision Coverage"},
       {"I1", "--", "--", "--", "--"}},
      {false,
       {"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis", "Decision Coverage"},
       {"I1", "I1", "--", "--", "--"}},
      {false,
       {"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis", "Statement Coverage"},
       {"I1", "I1", "Y2", "--", "--"}},
      // The group is raised to cover its children by the loader.
      {false,
       {"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis"},
       {"I1", "I1", "Y2", "--", "--"}},
      {false, {"Software Verification Plan", "Verification Independence"}, {"I1", "I1", "--", "--", "--"}},
      // High-level requirements comply with the system requirements: independence
      // at A and B, still needed at D; their data is CC1 at every level.
      {false,
       {"Software Requirements Data", "High-Level Requirements", "High-Level Requirement"},
       {"I1", "I1", "Y1", "Y1", "--"}},
      // Test coverage of high-level requirements is still needed at D; testing of
      // low-level requirements is not.
      {false,
       {"Software Requirements Data", "High-Level Requirements", "High-Level Requirement", "Test Case"},
       {"I1", "Y1", "Y2", "Y2", "--"}},
      {false,
       {"Software Requirements Data", "High-Level Requirements", "High-Level Requirement", "Low-Level Requirement",
        "Test Case"},
       {"I1", "I1", "Y2", "--", "--"}},
      // Quality assurance is independent at every level; transition criteria only at A and B.
      {false, {"Software Quality Assurance Plan", "Quality Assurance Environment"}, {"I1", "I1", "I2", "I2", "--"}},
      {false,
       {"Software Quality Assurance Plan", "Quality Assurance Activities", "Transition Criteria Assurance"},
       {"I1", "I1", "--", "--", "--"}},
      // Every configuration management objective applies at every level.
      {false,
       {"Software Configuration Management Plan", "Configuration Management Activities", "Baselines and Traceability"},
       {"Y1", "Y1", "Y2", "Y2", "--"}},
      // Standards are not required at D; their scope item stays to say so.
      {false, {"Software Requirements Standards", "Notations"}, {"Y1", "Y1", "Y2", "--", "--"}},
      {false, {"Software Requirements Standards", "Scope of the Standard"}, {"Y1", "Y1", "Y2", "N2", "--"}},
      // Certification liaison: the PSAC and SAS at every level, CC1; level E is explicit.
      {false,
       {"Plan for Software Aspects of Certification", "Certification Considerations",
        "Software Level and Its Justification"},
       {"Y1", "Y1", "Y1", "Y1", "N2"}},
      {false, {"Software Accomplishment Summary", "Compliance Statement"}, {"Y1", "Y1", "Y1", "Y1", "N2"}},
      {false, {"Software Configuration Index", "Executable Object Code"}, {"Y1", "Y1", "Y1", "Y1", "--"}},
      // DO-254: control categories only; HC1 is written 1, HC2 2.
      {true, {"Plan for Hardware Aspects of Certification", "System Overview"}, {"N1", "N1", "N1", "N1", "N2"}},
      {true,
       {"Plan for Hardware Aspects of Certification", "Certification Considerations",
        "Functional Failure Path Analysis"},
       {"N1", "N1", "--", "--", "--"}},
      // The verification plan is HC1 at levels A and B.
      {true,
       {"Hardware Validation and Verification Plan", "Additional Assurance for Level A and B", "Full Element Coverage"},
       {"N1", "--", "--", "--", "--"}},
      {true,
       {"Hardware Validation and Verification Plan", "Additional Assurance for Level A and B", "Elemental Analysis"},
       {"N1", "N1", "--", "--", "--"}},
      {true,
       {"Hardware Requirements Data", "Hardware Requirements", "Hardware Requirement"},
       {"N1", "N1", "N1", "N1", "--"}},
      {true,
       {"Hardware Design Representation Data", "Detailed Design Data", "Top-Level Drawing"},
       {"N1", "N1", "N1", "N1", "--"}},
      // Assembly drawings are HC1 at every level; standards are called for at A and B only.
      {true,
       {"Hardware Design Representation Data", "Detailed Design Data", "Assembly Drawings"},
       {"N1", "N1", "N1", "N1", "--"}},
      {true, {"Requirements Standards", "Writing Verifiable Requirements"}, {"N1", "N1", "--", "--", "--"}},
      {true, {"Requirements Standards", "Scope of the Standard"}, {"N1", "N1", "N2", "N2", "--"}},
      // Validation and verification are planned at level D too.
      {true,
       {"Hardware Validation and Verification Plan", "Verification", "Verification Methods"},
       {"N1", "N1", "N2", "N2", "--"}},
      {true, {"Hardware Accomplishment Summary", "Compliance Statement"}, {"N1", "N1", "N1", "N1", "N2"}},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(KnownObjectives, ObjectiveTest, ::testing::ValuesIn(Objectives()));

// DO-178C: what is new against DO-178B, and the cells that moved.
struct Do178cItem {
  std::vector<std::string> path;
  std::array<std::string, 5> levels;
};

// Named by the item and its parent: some titles recur under different parents.
void PrintTo(const Do178cItem& o, std::ostream* os) { *os << o.path[o.path.size() - 2] << " - " << o.path.back(); }

class Do178cItemTest : public ::testing::TestWithParam<Do178cItem> {};

TEST_P(Do178cItemTest, MatchesTheAnnexATable) {
  RootItem root;
  LoadTemplate(Templates()[2], root);
  const DataItem* item = FindByTitles(root.item, GetParam().path);
  ASSERT_NE(item, nullptr) << GetParam().path.back();
  EXPECT_EQ(Levels(*item), GetParam().levels) << GetParam().path.back();
}

const std::vector<Do178cItem>& Do178cItems() {
  static const std::vector<Do178cItem> cases{
      // Parameter data items: verified with independence at A and B, down to D.
      {{"Software Verification Plan", "Verification Methods", "Parameter Data Item Verification"},
       {"I1", "I1", "Y2", "Y2", "--"}},
      {{"Software Configuration Index", "Parameter Data Item File", "Parameter Data Item File Identification"},
       {"Y1", "Y1", "Y1", "Y1", "--"}},
      // Code added by the compiler that does not trace to the source: level A only.
      {{"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis",
        "Verification of Additional Code"},
       {"I1", "--", "--", "--", "--"}},
      {{"Verification Results and Trace Data", "Software Verification Results", "Additional Code Verification Results"},
       {"I1", "--", "--", "--", "--"}},
      {{"Software Verification Plan", "Verification Methods", "Structural Coverage Analysis",
        "Data Coupling and Control Coupling"},
       {"I1", "I1", "Y2", "--", "--"}},
      // Derived requirements fed back to the system and safety processes, at every level for
      // high-level ones; low-level requirements and their derived ones are no longer asked at D.
      {{"Software Requirements Data", "Derived Requirements", "Feedback to the System and Safety Processes"},
       {"Y1", "Y1", "Y1", "Y1", "--"}},
      {{"Software Design Description", "Derived Low-Level Requirements", "Feedback to the System and Safety Processes"},
       {"Y1", "Y1", "Y2", "--", "--"}},
      {{"Software Requirements Data", "High-Level Requirements", "High-Level Requirement", "Low-Level Requirement"},
       {"I1", "I1", "Y2", "--", "--"}},
      {{"Software Design Description", "Software Architecture"}, {"I1", "Y1", "Y2", "--", "--"}},
      // Quality assurance: plans and standards reviewed down to C, the plans followed at every level.
      {{"Software Quality Assurance Plan", "Quality Assurance Activities", "Review of Plans and Standards"},
       {"I1", "I1", "I2", "--", "--"}},
      {{"Software Quality Assurance Plan", "Quality Assurance Activities", "Process Audits Against the Plans"},
       {"I1", "I1", "I2", "I2", "--"}},
      {{"Software Quality Assurance Plan", "Quality Assurance Activities", "Transition Criteria Assurance"},
       {"I1", "I1", "I2", "--", "--"}},
      // Configuration management: every objective at every level.
      {{"Software Configuration Management Plan", "Configuration Management Activities", "Baselines and Traceability"},
       {"Y1", "Y1", "Y2", "Y2", "--"}},
      {{"Verification Results and Trace Data", "Trace Data", "System Requirements to High-Level Requirements"},
       {"Y1", "Y1", "Y2", "Y2", "--"}},
      // The supplements: tool qualification is planned at every level.
      {{"DO-330 Tool Qualification", "Tool Qualification (DO-330)", "Tool Qualification Needs",
        "Tool Qualification Levels"},
       {"Y1", "Y1", "Y1", "Y1", "--"}},
      {{"DO-331 Model-Based Development and Verification", "Model Standards"}, {"Y1", "Y1", "Y2", "--", "--"}},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Do178c, Do178cItemTest, ::testing::ValuesIn(Do178cItems()));

// ------------------------------------------------------------ building

// Each document has exactly the sections of its items, each titled.
void ExpectFullStructure(const DataItem& root, const BatchBuild& build, bool do254) {
  const std::vector<std::string>& codes = DocumentCodes(do254);
  std::vector<const DataItem*> items = ItemsBelow(root);
  for (int index = 0; index < kDocumentCount; ++index) {
    const std::string content = ReadFile(build.output_directory + "/" + codes[index] + "." + build.extension);
    SCOPED_TRACE(codes[index]);
    ASSERT_FALSE(content.empty());
    const int sections = SectionCount(root, index);
    EXPECT_EQ(CountOf(content, "<section>"), sections);
    EXPECT_EQ(CountOf(content, "</section>"), sections);
    for (const DataItem* item : items) {
      if (item->documents[index] && !UnderFrontMatter(*item) && item->type != "Figure") {
        EXPECT_NE(content.find("<title>" + item->title + "</title>"), std::string::npos) << item->title;
      }
    }
  }
}

void BuildAndValidate(const std::string& directory, const std::string& name, const DataItem& root, bool do254,
                      const std::string& format) {
  SCOPED_TRACE(format.empty() ? "SGML" : format);
  BatchBuild build = BuildInBatch(directory, name, do254, format);
  ASSERT_EQ(build.run.status, 0) << build.run.out << build.run.err;
  EXPECT_NE(build.run.err.find("Success!"), std::string::npos);
  ExpectFullStructure(root, build, do254);
  int validated = 0;
  EXPECT_EQ(ValidateDocbookDirectory(build.output_directory, &validated), "");
  EXPECT_EQ(validated, kDocumentCount);
}

struct BuildCase {
  TemplateCase template_case;
  std::string format;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.template_case.name << " " << c.format; }

class TemplateBuildTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(TemplateBuildTest, GivesEveryDocumentValidWithItsFullSectionStructure) {
  const TemplateCase& t = GetParam().template_case;
  RootItem root;
  LoadTemplate(t, root);
  TempDir dir("template-build");
  WriteFile(dir.File("project.xml"), ReadFile(TemplatePath(t)));
  BuildAndValidate(dir.path(), "project.xml", root.item, t.do254, GetParam().format);
}

std::vector<BuildCase> BuildCases() {
  std::vector<BuildCase> cases;
  for (const TemplateCase& t : Templates()) {
    for (const std::string& format : OutputFormats()) cases.push_back({t, format});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, TemplateBuildTest, ::testing::ValuesIn(BuildCases()), [](const auto& info) {
  std::string format = info.param.format.empty() ? "sgml" : info.param.format.substr(2);
  return std::string(info.param.template_case.name) + "_" + format;
});

TEST_P(TemplateTest, BuildsValidDocumentsWithMergedRequirementsAndDesign) {
  const TemplateCase& t = GetParam();
  TempDir dir("template-merged");
  WriteFile(dir.File("project.xml"), ReadFile(TemplatePath(t)));
  BatchBuild build = BuildInBatch(dir.path(), "project.xml", t.do254, "", {"--combine-srd-sdd"});
  ASSERT_EQ(build.run.status, 0) << build.run.out << build.run.err;
  int validated = 0;
  EXPECT_EQ(ValidateDocbookDirectory(build.output_directory, &validated), "");
  // DO-178B drops the SDD for the merged document; DO-254 keeps the HDRD beside it.
  EXPECT_EQ(validated, t.do254 ? kDocumentCount : kDocumentCount - 1);
  EXPECT_TRUE(FileExists(build.output_directory + (t.do254 ? "/HRD-HDRD.sgml" : "/SRD-SDD.sgml")));
}

// ------------------------------------------------------------ pruning

struct PruneCase {
  TemplateCase template_case;
  char level;  // 'B', 'C' or 'D'
};

void PrintTo(const PruneCase& c, std::ostream* os) { *os << c.template_case.name << " " << c.level; }

class TemplatePruneTest : public ::testing::TestWithParam<PruneCase> {};

int LeafCount(const DataItem& root) {
  int leaves = 0;
  for (const DataItem* item : ItemsBelow(root)) leaves += IsLeaf(*item) ? 1 : 0;
  return leaves;
}

TEST_P(TemplatePruneTest, RemovesWhatTheLevelDoesNotNeedAndStillGivesValidDocuments) {
  const TemplateCase& t = GetParam().template_case;
  const int entry = kFirstLevelEntry + (GetParam().level - 'A');
  RootItem root;
  LoadTemplate(t, root);
  const size_t items_before = ItemsBelow(root.item).size();
  const int leaves_before = LeafCount(root.item);

  PropagateApplicability(root.item, t.do254);
  PruneToLevel(&root.item, entry);

  EXPECT_LT(ItemsBelow(root.item).size(), items_before);
  EXPECT_EQ(FindByTitles(root.item, t.a_only_leaf), nullptr) << "needed at level A only";
  EXPECT_NE(FindByTitles(root.item, t.d_leaf), nullptr) << "needed down to level D";
  ASSERT_NE(root.item.child, nullptr);
  EXPECT_EQ(root.item.child->type, "Project_Overall_Information");
  for (const DataItem* item : ItemsBelow(root.item)) EXPECT_NE(item->applicability[entry], 0u) << item->title;
  std::cout << t.name << " pruned to level " << GetParam().level << ": " << LeafCount(root.item) << " of "
            << leaves_before << " leaves kept\n";

  for (const std::string& format : OutputFormats()) {
    TempDir dir("template-prune");
    ASSERT_EQ(SafeSave(dir.File("pruned.xml"), root.item), 0);
    // What the build reads is the saved file: load it as the program will.
    RootItem saved;
    ASSERT_EQ(LoadDataset(dir.File("pruned.xml"), saved.item, t.do254), 0);
    BuildAndValidate(dir.path(), "pruned.xml", saved.item, t.do254, format);
  }
}

TEST(TemplatePruneTest, EachLowerLevelKeepsFewerLeaves) {
  for (const TemplateCase& t : Templates()) {
    std::vector<int> kept;
    for (char level : {'A', 'B', 'C', 'D'}) {
      RootItem root;
      LoadTemplate(t, root);
      if (level != 'A') {
        PropagateApplicability(root.item, t.do254);
        PruneToLevel(&root.item, kFirstLevelEntry + (level - 'A'));
      }
      kept.push_back(LeafCount(root.item));
    }
    EXPECT_GT(kept[0], kept[1]) << t.name;
    EXPECT_GT(kept[1], kept[2]) << t.name;
    EXPECT_GT(kept[2], kept[3]) << t.name;
  }
}

std::vector<PruneCase> PruneCases() {
  std::vector<PruneCase> cases;
  for (const TemplateCase& t : Templates()) {
    for (char level : {'B', 'C', 'D'}) cases.push_back({t, level});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, TemplatePruneTest, ::testing::ValuesIn(PruneCases()), [](const auto& info) {
  return std::string(info.param.template_case.name) + "_level_" + info.param.level;
});

}  // namespace
}  // namespace rurirud::testing
