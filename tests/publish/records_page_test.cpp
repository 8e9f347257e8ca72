// `publish`: the records of a dataset on a page of their own, listed on the index page and linked from the
// compliance matrix; no such page without records.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "tests/publish/site_reader.h"
#include "tests/support/dataset_xml.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::RunResult;
using testing::TempDir;

// The fuel example without the records it has filled: every item of a record form's type.
std::string WithoutRecords(std::string xml) {
  for (const char* form :
       {"Review_Record", "Test_Result", "Problem_Report", "SQA_Record", "SCM_Record", "Conformity_Review_Record"}) {
    xml = testing::WithoutItemsOfType(std::move(xml), form);
  }
  return xml;
}

// The fuel example with a review record and a problem report before the blank review form.
std::string WithRecords(std::string xml) {
  const std::string records =
      "<RR-001_SRD_review TYPE=\"Review_Record\" HINT=\"A_record\">Reviewed: [SR1] [SR2]\n"
      "Objectives: A-3.1 A-3.2\nAuthor: J. Doe\nReviewer: A. Smith &amp; B. Jones\nIndependent: "
      "yes</RR-001_SRD_review>\n"
      "<PR-004 TYPE=\"Problem_Report\" HINT=\"A_record\">Status: maybe\nAffects: TC-002</PR-004>\n";
  const size_t at = xml.find("<Review_Record ");
  EXPECT_NE(at, std::string::npos);
  return at == std::string::npos ? xml : xml.substr(0, at) + records + xml.substr(at);
}

RunResult PublishHtml(const std::string& dataset, const std::string& output, const std::string& directory) {
  return testing::RunProgram(
      {testing::BinPath("Rurirud-project"), "publish", "--output=" + output, "--html", "--level=B", dataset}, directory,
      "", true, 900);
}

TEST(PublishedRecords, HaveAPageListedOnTheIndexWithOneTablePerKind) {
  TempDir work("publish-records");
  const std::string fuel =
      WithoutRecords(testing::ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml"));
  testing::WriteFile(work.File("fq.xml"), WithRecords(fuel));
  const RunResult r = PublishHtml("fq.xml", work.File("out"), work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::map<std::string, testing::SitePage> site = testing::ReadSite(work.File("out/html"));
  ASSERT_TRUE(site.count("records.html")) << r.err;
  bool listed = false;
  for (const testing::SiteLink& link : site.at("index.html").links) listed |= link.href == "records.html";
  EXPECT_TRUE(listed) << "the index page lists the records";
  const std::string html = testing::ReadFile(work.File("out/html/records.html"));
  for (const char* shown : {"Review records", "Problem reports", "RR-001 SRD review", "A. Smith &amp; B. Jones",
                            "A-3.1 A-3.2", "Status is \"maybe\"; give open or closed"}) {
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(html.find("SQA records"), std::string::npos) << "a kind without records has no table";
  // The matrix links the record among the results of the objectives it shows, to its row.
  bool linked = false;
  for (const testing::SiteLink& link : site.at("compliance-B.html").links) {
    if (link.href != "records.html#record-RR-001") continue;
    linked = true;
    EXPECT_TRUE(site.at("records.html").anchors.count("record-RR-001"));
  }
  EXPECT_TRUE(linked);

  // Without filled records there is no records page.
  testing::WriteFile(work.File("plain.xml"), fuel);
  ASSERT_EQ(PublishHtml("plain.xml", work.File("plain"), work.path()).status, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(work.File("plain/html/index.html")));
  EXPECT_FALSE(std::filesystem::exists(work.File("plain/html/records.html")));
}

}  // namespace
}  // namespace rurirud
