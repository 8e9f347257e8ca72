// A build asked for its report: the same documents with ids, labels and
// links added, every link resolving, valid in SGML and XML, and a report that
// lists what was written.
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "dataset/dataset_reader.h"
#include "docgen/build_documents.h"
#include "docgen/section_ids.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

struct ReportCase {
  const char* name;
  const char* dataset;      // relative to the source tree
  std::string xml_version;  // "" for SGML
  bool do254 = false;
  bool combine = false;
  bool no_forward = false;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

const char kNotes[] = "tests/docgen/cases/notes-dataset.xml";
const char kEverything[] = "tests/docgen/fixtures/everything/dataset.xml";

const ReportCase kReportCases[] = {
    {"NotesSgml", kNotes, ""},
    {"NotesSgmlCombined", kNotes, "", false, true},
    {"NotesSgmlNoForward", kNotes, "", false, false, true},
    {"NotesDo254Combined", kNotes, "4.5", true, true},
    {"NotesDo254CombinedNoForward", kNotes, "", true, true, true},
    {"NotesXml412", kNotes, "4.1.2"},
    {"NotesXml43Combined", kNotes, "4.3", false, true},
    {"NotesDo254Xml44", kNotes, "4.4", true},
    {"EverythingXml45", kEverything, "4.5"},
    {"EverythingSgmlCombined", kEverything, "", false, true},
    {"EverythingDo254Xml42Combined", kEverything, "4.2", true, true},
};

// Builds `c` from `root` into `directory`, with a report when `report` is given.
void Build(const ReportCase& c, RootItem& root, const std::string& directory, GenerationReport* report) {
  AppSettings settings = SettingsFor(c.xml_version);
  settings.do254_mode = c.do254;
  settings.combine_srd_sdd = c.combine;
  settings.no_forward_trace = c.no_forward;
  const std::string dataset = std::string(RURIRUD_SOURCE_DIR) + "/" + c.dataset;
  ASSERT_EQ(0, LoadDataset(dataset, root.item, c.do254));
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(dataset.substr(0, dataset.rfind('/')).c_str()));
  ::testing::internal::CaptureStdout();
  const int result = WriteDocumentSet(root.item, directory + "/", settings, "", nullptr, report);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, chdir(previous));
  ASSERT_EQ(0, result);
}

// What the report adds, taken out again: section ids and labels, anchors, and the links of the notes.
std::string WithoutReportMarkup(const std::string& text) {
  static const std::regex section("<section(?: id=\"[A-Z0-9.-]+\")?(?: label=\"[^\"]*\")?>");
  static const std::regex anchor("\n *<anchor id=\"[A-Z0-9.-]+\"/?>");
  static const std::regex link("<link linkend=\"[A-Z0-9.-]+\">([A-Z/]+ section [0-9.]+)</link>");
  static const std::regex ulink(
      "<ulink url=\"[A-Z-]+\\.html#[A-Z0-9.-]+\" role=\"section\">([A-Z/]+ section [0-9.]+)</ulink>");
  std::string plain = std::regex_replace(text, section, "<section>");
  plain = std::regex_replace(plain, anchor, "");
  plain = std::regex_replace(plain, link, "$1");
  return std::regex_replace(plain, ulink, "$1");
}

std::set<std::string> IdsIn(const std::string& text) {
  static const std::regex id("<(?:section|anchor) id=\"([^\"]+)\"");
  std::set<std::string> ids;
  for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it) ids.insert((*it)[1]);
  return ids;
}

class SectionReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(SectionReport, AddsOnlyIdsLabelsAndLinksThatResolve) {
  const ReportCase& c = GetParam();
  TempDir plain("report-plain"), reported("report-on");
  RootItem plain_root, root;  // the report points into its tree
  Build(c, plain_root, plain.path(), nullptr);
  GenerationReport report;
  Build(c, root, reported.path(), &report);
  const std::string ext = c.xml_version.empty() ? ".sgml" : ".xml";
  EXPECT_EQ("", ValidateDocbookDirectory(reported.path()));

  std::map<std::string, std::string> texts;  // by file code
  for (const WrittenDocument& document : report.documents) {
    texts[document.file_code] = ReadFile(reported.File(document.file_code + ext));
  }
  ASSERT_EQ(texts.size(), c.combine && !c.do254 ? 13u : 14u);
  int linked_documents = 0;
  for (const WrittenDocument& document : report.documents) {
    SCOPED_TRACE(document.file_code);
    const std::string& text = texts[document.file_code];
    EXPECT_EQ(ReadFile(plain.File(document.file_code + ext)), WithoutReportMarkup(text));
    // Every section of the report stands in the file, in order, with its id and label.
    size_t at = 0;
    for (const WrittenSection& section : document.sections) {
      std::string tag = "<section";
      if (!section.id.empty()) tag += " id=\"" + section.id + "\"";
      if (!section.label.empty()) tag += " label=\"" + section.label + "\"";
      tag += ">";
      at = text.find(tag, at);
      ASSERT_NE(at, std::string::npos) << tag;
      if (section.item->title.find_first_of("<>&\"'") == std::string::npos) {
        EXPECT_EQ(text.find("<title>", at), text.find("<title>" + section.item->title + "</title>", at));
      }
      ++at;
    }
    // Each link of a note goes to an id of its own file or of the file it names.
    static const std::regex note("<note><title>Traceability</title>(.*?)</note>");
    static const std::regex links("<link linkend=\"([^\"]+)\">|<ulink url=\"([A-Z-]+)\\.html#([^\"]+)\" role=");
    static const std::regex numberless("[A-Z/]+ section (?= &rarr;|\\.</para>|</para>)");
    int count = 0;
    std::multiset<std::string> numberless_found;
    for (std::sregex_iterator n(text.begin(), text.end(), note), nend; n != nend; ++n) {
      const std::string body = (*n)[1];
      for (std::sregex_iterator it(body.begin(), body.end(), links), end; it != end; ++it, ++count) {
        const bool inside = (*it)[1].matched;
        const std::string target = inside ? document.file_code : (*it)[2].str();
        const std::string id = inside ? (*it)[1].str() : (*it)[3].str();
        ASSERT_TRUE(texts.count(target)) << target;
        EXPECT_EQ(IdsIn(texts[target]).count(id), 1u) << target << "#" << id;
        if (!inside) {
          EXPECT_NE(target, document.file_code) << "a ulink to its own file";
        }
      }
      for (std::sregex_iterator it(body.begin(), body.end(), numberless), end; it != end; ++it) {
        numberless_found.insert(it->str());
      }
    }
    EXPECT_EQ(count, document.links);
    if (count > 0) ++linked_documents;
    // A reference printed without a number stays text, and is reported.
    EXPECT_EQ(numberless_found, std::multiset<std::string>(document.unlinked.begin(), document.unlinked.end()));
  }
  EXPECT_GE(linked_documents, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionReport, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The merged document: both numberings lead to it, each section is labelled
// by the number its notes print first, and the other one is an anchor.
TEST(SectionReport, MergedDocumentAnswersToBothNumberings) {
  for (bool do254 : {false, true}) {
    SCOPED_TRACE(do254 ? "DO-254" : "DO-178B");
    AppSettings settings = SettingsFor("4.5");
    settings.do254_mode = do254;
    settings.combine_srd_sdd = true;
    RootItem root;
    DataItem& both = AddChild(root.item, "Both", "TBD", {8, 9, 10});
    DataItem& requirement = AddChild(root.item, "Requirement", "TBD", {8});
    AddChild(root.item, "Design", "TBD", {9});
    TempDir out("report-merged");
    GenerationReport report;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(0, WriteDocumentSet(root.item, out.path() + "/", settings, "", nullptr, &report));
    ::testing::internal::GetCapturedStdout();
    const std::string merged = do254 ? "HRD-HDRD" : "SRD-SDD";
    const std::string requirements = do254 ? "HRD" : "SRD";
    const WrittenDocument* document = nullptr;
    for (const WrittenDocument& d : report.documents) {
      if (d.document == 8) document = &d;
    }
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->file_code, merged);
    ASSERT_EQ(document->sections.size(), 3u);
    EXPECT_EQ(document->sections[0].item, &both);
    EXPECT_EQ(document->sections[0].id, merged + "-1");
    EXPECT_EQ(document->sections[0].label, "1");
    EXPECT_EQ(document->sections[1].item, &requirement);
    EXPECT_EQ(document->sections[1].id, requirements + "-2");
    EXPECT_EQ(document->sections[1].label, requirements + " 2");
    EXPECT_EQ(document->sections[2].id, merged + "-2");
    const std::string text = ReadFile(out.File(merged + ".xml"));
    EXPECT_NE(text.find("<title>Both</title>\n  <anchor id=\"" + requirements + "-1\"/>\n"), std::string::npos);

    const SectionPlaces places(report, settings);
    for (const auto& [numbers, number, id] :
         {std::tuple{8, "1", requirements + "-1"}, std::tuple{8, "2", requirements + "-2"},
          std::tuple{9, "1", merged + "-1"}, std::tuple{9, "2", merged + "-2"}}) {
      const SectionPlaces::Place* place = places.Find(numbers, number);
      ASSERT_NE(place, nullptr) << numbers << " " << number;
      EXPECT_EQ(place->file_code, merged);  // also in DO-254 mode, where the design document is written beside it
      EXPECT_EQ(place->id, id);
    }
    EXPECT_EQ(places.Find(8, "3"), nullptr);
    EXPECT_EQ(places.Find(9, ""), nullptr);
  }
}

// Sections nested so deep that their ids pass the SGML name length get none
// in SGML (and the notes that name them no link); XML keeps them all.
TEST(SectionReport, IdsLongerThanSgmlNamesAreLeftOutInSgmlOnly) {
  for (const std::string version : {"", "4.5"}) {
    SCOPED_TRACE(version.empty() ? "SGML" : "XML");
    RootItem root;
    DataItem* parent = &root.item;
    for (int depth = 0; depth < 30; ++depth) parent = &AddChild(*parent, "Level", "TBD", {8, 10});
    TempDir out("report-deep");
    GenerationReport report;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(0, WriteDocumentSet(root.item, out.path() + "/", SettingsFor(version), "", nullptr, &report));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("", ValidateDocbookDirectory(out.path()));
    for (const WrittenDocument& document : report.documents) {
      if (document.document != 8) continue;
      ASSERT_EQ(document.sections.size(), 30u);
      for (const WrittenSection& section : document.sections) {
        EXPECT_EQ(section.label, section.number);
        const bool fits = ("SRD-" + section.number).size() <= 44;
        EXPECT_EQ(section.id.empty(), version.empty() && !fits) << section.number << " id " << section.id;
      }
      EXPECT_EQ(document.links, version.empty() ? 2 * 20 : 2 * 30);  // its own and the SVCP's number, per section
    }
  }
}

}  // namespace
}  // namespace rurirud::testing
