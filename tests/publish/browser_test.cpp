// The published site in a real browser: headless Chromium loads the index and
// two document pages with no console error and no failed request, asks for
// nothing outside the site, and leaves a screenshot of each in the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/publish/chromium_session.h"
#include "tests/publish/publish_case.h"

namespace rurirud {
namespace {

using testing::TempDir;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(PublishBrowser, IndexAndPagesLoadCleanlyFromFiles) {
  if (testing::FindChromium().empty()) GTEST_SKIP() << "no chromium on PATH (Debian package chromium)";
  TempDir work("publish-browser");
  const std::string output = work.File("out");
  const testing::PublishCase fuel{"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {}};
  testing::RunResult r = testing::Publish(fuel, output, {"--html"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;

  std::filesystem::create_directories(RURIRUD_SHOTS_DIR);
  const std::string html = output + "/html/";
  testing::ChromiumSession browser(work.File("profile"));
  ASSERT_TRUE(browser.started()) << browser.why_not();
  for (const char* page : {"index.html", "SRD.html", "SVCP.html", "trace.html"}) {
    const std::string url = "file://" + html + page;
    const testing::PageVisit visit = browser.Visit(url);
    EXPECT_TRUE(visit.loaded) << page;
    EXPECT_TRUE(visit.problems.empty()) << page << ":\n" << Joined(visit.problems);
    EXPECT_FALSE(visit.requests.empty()) << page;
    for (const std::string& request : visit.requests) {
      const bool local = request.rfind("file://" + html, 0) == 0 || request.rfind("data:", 0) == 0;
      EXPECT_TRUE(local) << page << " asked for " << request;
    }
    const std::string shot = std::string(RURIRUD_SHOTS_DIR) + "/" + page + ".png";
    EXPECT_TRUE(testing::Screenshot(url, shot, work.File("shot-profile"))) << shot;
    EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "a page with content: " << shot;
  }
}

}  // namespace
}  // namespace rurirud
