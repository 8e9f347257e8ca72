// `publish --omit-tbd`: a review copy without the sections that are still
// placeholders, no link to one of them, and the count on the index page;
// without the option every section is published.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "tests/publish/pdf_reader.h"
#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"

namespace rurirud {
namespace {

using testing::RunResult;
using testing::SitePage;
using testing::TempDir;

// SRD 1 and its 1.1 are placeholders throughout; SRD 2 is one above a
// written requirement; Low Fuel is a placeholder leaf in the SRD (2.2) but
// holds a written test case in the SVCP (1.2), whose note links to SRD 2.2.
// The SDD's one section links nothing left out.
constexpr char kReviewDataset[] = R"(<Review_Copy HINT="">
 <Introduction HINT="" SRD="YES">TBD
  <Purpose HINT="" SRD="YES">(TBD)</Purpose>
 </Introduction>
 <Requirements HINT="" SRD="YES" SVCP="YES">TBD
  <Tank_Mass TYPE="TBD_High-Level_Requirement" HINT="" SRD="YES" SVCP="YES">[HR1] The software shall compute the tank mass.
   <Mass_Check TYPE="TBD_Test_Case" HINT="" SVCP="YES">Fill the tank in ten steps.
&lt;trace&gt;[HR1]&lt;/trace&gt;</Mass_Check>
  </Tank_Mass>
  <Low_Fuel TYPE="TBD_High-Level_Requirement" HINT="" SRD="YES" SVCP="YES">TBD
   <Low_Fuel_Check TYPE="TBD_Test_Case" HINT="" SVCP="YES">Drain the tank below the threshold.</Low_Fuel_Check>
  </Low_Fuel>
 </Requirements>
 <Design HINT="" DD="YES">The design has one task.</Design>
</Review_Copy>
)";

RunResult PublishReview(const std::string& dataset, const std::string& output, const std::vector<std::string>& extra,
                        const std::string& directory) {
  std::vector<std::string> argv{testing::BinPath("Rurirud-project"), "publish", "--output=" + output};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back(dataset);
  return testing::RunProgram(argv, directory, "", true, 900);
}

// Every link of the site that goes into a document page, as "PAGE#ID", with the page it is on.
std::map<std::string, std::string> SectionLinks(const std::map<std::string, SitePage>& site) {
  std::map<std::string, std::string> links;
  for (const auto& [page_name, page] : site) {
    for (const testing::SiteLink& link : page.links) {
      const size_t hash = link.href.find('#');
      if (hash == std::string::npos) continue;
      links[(hash == 0 ? page_name : link.href.substr(0, hash)) + link.href.substr(hash)] = page_name;
    }
  }
  return links;
}

TEST(PublishOmitTbd, LeavesOutPlaceholderSectionsAndEveryLinkToThem) {
  TempDir work("publish-omit");
  const std::string dataset = work.File("review.xml");
  testing::WriteFile(dataset, kReviewDataset);
  const RunResult full = PublishReview(dataset, work.File("full"), {}, work.path());
  ASSERT_EQ(full.status, 0) << full.err;
  const RunResult review = PublishReview(dataset, work.File("review"), {"--omit-tbd"}, work.path());
  ASSERT_EQ(review.status, 0) << review.err;

  const std::map<std::string, SitePage> all = testing::ReadSite(work.File("full/html"));
  const std::map<std::string, SitePage> kept = testing::ReadSite(work.File("review/html"));
  // Without the option every section is there; with it the placeholders go, the TBD parent of a written one stays.
  for (const char* id : {"SRD-1", "SRD-1.1", "SRD-2", "SRD-2.1", "SRD-2.2"}) {
    EXPECT_TRUE(all.at("SRD.html").anchors.count(id)) << id;
  }
  for (const char* id : {"SRD-1", "SRD-1.1", "SRD-2.2"}) EXPECT_FALSE(kept.at("SRD.html").anchors.count(id)) << id;
  for (const char* id : {"SRD-2", "SRD-2.1"}) EXPECT_TRUE(kept.at("SRD.html").anchors.count(id)) << id;
  for (const char* id : {"SVCP-1", "SVCP-1.1", "SVCP-1.1.1", "SVCP-1.2", "SVCP-1.2.1"}) {
    EXPECT_TRUE(kept.at("SVCP.html").anchors.count(id)) << "written below, or written: " << id;
  }

  // No link dangles: every link into a page reaches an anchor of it, and the one to SRD 2.2 is text.
  EXPECT_TRUE(SectionLinks(all).count("SRD.html#SRD-2.2")) << "the full site links SRD 2.2";
  for (const auto& [target, from] : SectionLinks(kept)) {
    const std::string page = target.substr(0, target.find('#'));
    ASSERT_TRUE(kept.count(page)) << target << " on " << from;
    EXPECT_TRUE(kept.at(page).anchors.count(target.substr(target.find('#') + 1))) << target << " on " << from;
  }
  const std::string svcp = testing::ReadFile(work.File("review/html/SVCP.html"));
  EXPECT_NE(svcp.find("SRD section 2.2 \xE2\x86\x92 "), std::string::npos) << "the reference stays, as text";
  EXPECT_NE(testing::ReadFile(work.File("review/html/SRD.html"))
                .find("This review copy leaves out 3 sections whose text is still a placeholder"),
            std::string::npos)
      << "the page read alone says why its numbers skip";

  // The PDF files are made from the same documents: no section left out, no destination missing.
  const std::string srd_pdf =
      testing::RunProgram({"/usr/bin/pdftotext", "-enc", "UTF-8", work.File("review/pdf/SRD.pdf"), "-"}).out;
  EXPECT_EQ(srd_pdf.find("Purpose"), std::string::npos) << srd_pdf;
  EXPECT_NE(srd_pdf.find("Tank Mass"), std::string::npos) << srd_pdf;
  const testing::PdfFile srd = testing::ReadPdf(work.File("review/pdf/SRD.pdf"));
  for (const char* file : {"SVCP.pdf", "SRD.pdf"}) {
    for (const testing::PdfAction& action : testing::ReadPdf(work.File(std::string("review/pdf/") + file)).actions) {
      if (!action.name.empty() && (action.file == "SRD.pdf" || (!action.remote && file == std::string("SRD.pdf")))) {
        EXPECT_TRUE(srd.destinations.count(action.name)) << file << " links " << action.name;
      }
    }
  }

  // The index page counts per document what it left out (SRD 1, 1.1, 2.2) and says why.
  const std::string index = testing::ReadFile(work.File("review/html/index.html"));
  EXPECT_NE(index.find("<th>Date</th><th class=\"index-count\">Left out</th><th>PDF</th>"), std::string::npos) << index;
  EXPECT_TRUE(std::regex_search(index, std::regex("href=\"SRD.html\">SRD</a>.*?<td class=\"index-count\">3</td>")));
  EXPECT_TRUE(std::regex_search(index, std::regex("href=\"SVCP.html\">SVCP</a>.*?<td class=\"index-count\">0</td>")));
  EXPECT_NE(index.find("3 sections whose text is still a placeholder (TBD)"), std::string::npos) << index;
  EXPECT_EQ(testing::ReadFile(work.File("full/html/index.html")).find("Left out"), std::string::npos);

  // What leaves nothing out and links nothing left out is published as without the option.
  EXPECT_EQ(testing::ReadFile(work.File("full/html/SDD.html")), testing::ReadFile(work.File("review/html/SDD.html")));
}

}  // namespace
}  // namespace rurirud
