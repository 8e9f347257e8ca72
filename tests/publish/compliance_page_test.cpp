// `publish --level=X`: the compliance matrix of the level on the site, its sections linked to their anchors.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/publish/pdf_reader.h"
#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"

namespace rurirud {
namespace {

using testing::PublishCase;
using testing::RunResult;
using testing::SitePage;
using testing::TempDir;

// Publishes the examples with a level switch and follows the section links of the compliance
// matrix to their targets. The HTML test runs once per entry here, reads the site into a map keyed
// by page name and looks up the file and the anchor of each link that leads to another page. The
// PDF test does the same with remote actions and named destinations. Both finish by requiring more
// than 20 links, so a matrix without links cannot pass.
const PublishCase kMatrixCases[] = {
    {"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {"--level=B"}},
    {"FuelQuantityMerged", "examples/fuel-quantity/fuel-quantity.xml", {"--level=B", "--combine-srd-sdd"}, false, true},
    {"PumpController", "examples/pump-controller/pump-controller.xml", {"--level=C", "--DO-254"}, true},
    {"BrakeTemperature", "examples/brake-temperature/brake-temperature.xml", {"--level=C"}},
};

class PublishedMatrix : public ::testing::TestWithParam<PublishCase> {};

TEST_P(PublishedMatrix, IsAPageOfTheSiteWhoseSectionsLinkToTheirAnchors) {
  const PublishCase& c = GetParam();
  // Drops the eight characters of "--level=", leaving "B" from "--level=B"; the level must
  // therefore be the first switch of each case.
  const std::string level = c.switches[0].substr(8);
  TempDir work("publish-matrix");
  const std::string output = work.File("out");
  const RunResult r = testing::Publish(c, output, {"--html"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page_name = "compliance-" + level + ".html";
  const std::map<std::string, SitePage> site = testing::ReadSite(output + "/html");
  ASSERT_TRUE(site.count(page_name)) << r.err;
  bool listed = false;
  for (const testing::SiteLink& link : site.at("index.html").links) listed |= link.href == page_name;
  EXPECT_TRUE(listed) << "the index page lists the matrix";
  int section_links = 0;
  for (const testing::SiteLink& link : site.at(page_name).links) {
    const size_t hash = link.href.find('#');
    // Skips links without a fragment and those that start with '#', which stay on the matrix page.
    if (hash == std::string::npos || hash == 0) continue;
    // "SRD.html#x" splits at 8 into the page "SRD.html" and the anchor "x".
    const std::string file = link.href.substr(0, hash);
    // Has to stop the test here, since at() on the next line throws for an unknown page.
    ASSERT_TRUE(site.count(file)) << link.href;
    EXPECT_TRUE(site.at(file).anchors.count(link.href.substr(hash + 1))) << "missing anchor " << link.href;
    ++section_links;
  }
  EXPECT_GT(section_links, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishedMatrix, ::testing::ValuesIn(kMatrixCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With PDF files the matrix is a PDF beside the documents', whose section
// links go to the named destinations of the documents' PDF files.
TEST(PublishedMatrixPdf, LinksItsSectionsToTheDocumentsPdfFiles) {
  const PublishCase c{
      "PumpController", "examples/pump-controller/pump-controller.xml", {"--level=C", "--DO-254"}, true};
  TempDir work("publish-matrix-pdf");
  const std::string output = work.File("out");
  const RunResult r = testing::Publish(c, output, {"--pdf"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf = output + "/pdf/";
  ASSERT_TRUE(std::filesystem::is_regular_file(pdf + "compliance-C.pdf")) << r.err;
  const testing::PdfFile matrix = testing::ReadPdf(pdf + "compliance-C.pdf");
  // Holds the target files already read, so a PDF with many links to it is parsed once.
  std::map<std::string, testing::PdfFile> targets;
  int remote = 0;
  for (const testing::PdfAction& action : matrix.actions) {
    // Actions that stay inside the matrix are passed over and not counted.
    if (!action.remote) continue;
    ++remote;
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf + action.file)) << action.file;
    if (!targets.count(action.file)) targets[action.file] = testing::ReadPdf(pdf + action.file);
    EXPECT_TRUE(targets[action.file].destinations.count(action.name)) << action.file << "#" << action.name;
  }
  EXPECT_GT(remote, 20);
}

}  // namespace
}  // namespace rurirud
