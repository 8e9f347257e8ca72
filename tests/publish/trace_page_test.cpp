// The trace page of the published site: valid DocBook, every link and image-map area leading to an existing
// anchor, every requirement of the examples listed with coverage, the gaps of a fixture marked, and its PDF linked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "publish/docbook_set.h"
#include "publish/trace_page.h"
#include "tests/publish/pdf_reader.h"
#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/trace_fixture.h"
#include "trace/trace_graph.h"
#include "trace/trace_matrix_csv.h"

namespace rurirud {
namespace {

using testing::PublishCase;
using testing::RunResult;
using testing::SitePage;
using testing::TempDir;

const PublishCase kExamples[] = {
    {"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {"--level=B"}},
    {"FuelQuantityMerged", "examples/fuel-quantity/fuel-quantity.xml", {"--combine-srd-sdd"}, false, true},
    {"PumpController", "examples/pump-controller/pump-controller.xml", {"--DO-254"}, true},
    {"BrakeTemperature", "examples/brake-temperature/brake-temperature.xml", {"--level=C"}},
};

// The href of every area of the page's image maps.
std::vector<std::string> AreaHrefs(const std::string& html) {
  std::vector<std::string> hrefs;
  static const std::regex area("<area [^>]*href=\"([^\"]*)\"");
  for (std::sregex_iterator it(html.begin(), html.end(), area), end; it != end; ++it) hrefs.push_back((*it)[1]);
  return hrefs;
}

// Where `href` leads from trace.html exists: the page and its anchor.
void ExpectResolves(const std::map<std::string, SitePage>& site, const std::string& href) {
  const size_t hash = href.find('#');
  const std::string file = hash == std::string::npos ? href : href.substr(0, hash);
  const std::string page = file.empty() ? "trace.html" : file;
  ASSERT_TRUE(site.count(page)) << href;
  if (hash != std::string::npos) {
    EXPECT_TRUE(site.at(page).anchors.count(href.substr(hash + 1))) << href;
  }
}

// The requirement labels of a dataset, as the trace page names them.
std::set<std::string> RequirementNames(const PublishCase& c, const std::string& folder) {
  ProjectDataset dataset;
  publish::DocbookSet set;
  AppSettings shaping;
  shaping.do254_mode = c.do254;
  std::string error;
  EXPECT_TRUE(publish::GenerateDocbookSet(std::string(RURIRUD_SOURCE_DIR) + "/" + c.dataset,
                                          publish::GenerationSettings(shaping), folder, dataset, set, error))
      << error;
  const TraceGraph graph(dataset.root.item);
  std::set<std::string> names;
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const TraceKind kind = graph.Node(static_cast<int>(i)).kind;
    if (IsRequirement(kind) || (c.do254 && kind == TraceKind::kDesign)) {
      names.insert(TraceItemName(graph, static_cast<int>(i)));
    }
  }
  return names;
}

class PublishedTracePage : public ::testing::TestWithParam<PublishCase> {};

TEST_P(PublishedTracePage, ListsEveryRequirementWithCoverageAndEveryLinkAndNodeLeadsToAnAnchor) {
  const PublishCase& c = GetParam();
  TempDir work("publish-trace");
  const std::string output = work.File("out");
  const RunResult r = testing::Publish(c, output, {"--html"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::map<std::string, SitePage> site = testing::ReadSite(output + "/html");
  ASSERT_TRUE(site.count("trace.html")) << r.err;
  bool listed = false;
  for (const testing::SiteLink& link : site.at("index.html").links) listed |= link.href == "trace.html";
  EXPECT_TRUE(listed) << "the index page lists the trace page";

  const SitePage& page = site.at("trace.html");
  int section_links = 0;
  for (const testing::SiteLink& link : page.links) {
    ExpectResolves(site, link.href);
    section_links += link.href.find(".html#") != std::string::npos;
  }
  EXPECT_GT(section_links, 20);
  const std::string html = testing::ReadFile(output + "/html/trace.html");
  const std::vector<std::string> areas = AreaHrefs(html);
  for (const std::string& href : areas) ExpectResolves(site, href);
  EXPECT_GT(areas.size(), 10u);
  for (const std::string& source : page.sources) {
    if (source.rfind("data:", 0) == 0) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(output + "/html/" + source)) << source;
  }
  for (const std::string& name : RequirementNames(c, work.path())) {
    EXPECT_NE(html.find(name + "</a>"), std::string::npos) << name;  // "SRD 6.1 [SR1]" linked
  }
  EXPECT_NE(html.find(" with a test case</a>: "), std::string::npos);
  EXPECT_NE(html.find("usemap="), std::string::npos) << "the chains are drawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishedTracePage, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// Both forms of the page are valid DocBook XML 4.5, with and without diagrams.
TEST(TracePageDocbook, IsValidForTheSiteAndForThePdf) {
  for (const PublishCase& c : kExamples) {
    TempDir work("trace-docbook");
    ProjectDataset dataset;
    publish::DocbookSet set;
    AppSettings shaping;
    shaping.do254_mode = c.do254;
    shaping.combine_srd_sdd = c.combined;
    std::string error;
    ASSERT_TRUE(publish::GenerateDocbookSet(std::string(RURIRUD_SOURCE_DIR) + "/" + c.dataset,
                                            publish::GenerationSettings(shaping), work.path(), dataset, set, error))
        << error;
    for (const std::string& diagrams : {work.File("diagrams"), std::string()}) {
      const publish::TracePageText text =
          publish::TracePageDocbook(dataset.root.item, set.report, set.product, shaping, {}, diagrams);
      testing::WriteFile(work.File("trace.xml"), text.html_docbook);
      testing::WriteFile(work.File("trace-pdf.xml"), text.pdf_docbook);
      EXPECT_EQ(testing::ValidateDocbookFile(work.File("trace.xml")), "") << c.name;
      EXPECT_EQ(testing::ValidateDocbookFile(work.File("trace-pdf.xml")), "") << c.name;
      EXPECT_EQ(text.pdf_docbook.find(".html#"), std::string::npos) << "the PDF links to the PDF files";
    }
  }
}

// The fixture's gaps: figures, the gaps listed, the holes drawn red and dashed, and the PDF linked.
TEST(PublishedTracePage, MarksTheGapsOfAFixtureOnThePageTheDiagramsAndThePdf) {
  TempDir work("publish-trace-gaps");
  testing::WriteFile(work.File("gaps.xml"), testing::TraceGapsDataset());
  const RunResult r =
      testing::RunProgram({testing::BinPath("Rurirud-project"), "publish", "--output=" + work.File("out"), "gaps.xml"},
                          work.path(), "", true, 900);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string html = testing::ReadFile(work.File("out/html/trace.html"));
  for (const char* text :
       {"High-level requirements with a test case</a>: 1 of 2, 50%",
        "Low-level requirements with a test case</a>: 0 of 2, 0%",
        "Low-level requirements that name a source file</a>: 1 of 2, 50%", "SR99</code>", "<col width=\"50%\">"}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
  // [SR2]'s chain: no system requirement, no low-level requirement, no test case, each a linked red node.
  const std::string dot = testing::ReadFile(work.File("out/docbook/trace-diagrams/chain-1.dot"));
  for (const char* hole : {"no system requirement", "no low-level requirement", "no test case"}) {
    const size_t at = dot.find(std::string("\"") + hole + "\"");
    ASSERT_NE(at, std::string::npos) << hole << "\n" << dot;
    EXPECT_NE(dot.substr(at, dot.find('\n', at) - at).find("dashed"), std::string::npos) << hole;
  }
  EXPECT_NE(html.find("href=\"#trace-m3-gaps0\""), std::string::npos) << "the hole leads to the gaps";
  EXPECT_NE(testing::ReadFile(work.File("out/docbook/trace-diagrams/chain-0.dot")).find("no source file"),
            std::string::npos);

  const std::string pdf = work.File("out/pdf/");
  ASSERT_TRUE(std::filesystem::is_regular_file(pdf + "trace.pdf"));
  const testing::PdfFile page = testing::ReadPdf(pdf + "trace.pdf");
  int remote = 0;
  for (const testing::PdfAction& action : page.actions) {
    if (!action.remote) continue;
    ++remote;
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf + action.file)) << action.file;
    EXPECT_TRUE(testing::ReadPdf(pdf + action.file).destinations.count(action.name))
        << action.file << "#" << action.name;
  }
  EXPECT_GE(remote, 5);
}

}  // namespace
}  // namespace rurirud
