// Pages rendered side by side from one compiled stylesheet come out whole:
// every entry of every table of contents carries its section's title.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"

namespace rurirud {
namespace {

using testing::RunResult;
using testing::SitePage;
using testing::TempDir;

constexpr int kPublications = 8;  // a lost title showed in about one publication of ten

// The label that opens a numbered heading ("1.1." of "1.1. Purpose"), or "".
std::string LabelOf(const std::string& heading) {
  if (heading.empty() || heading[0] < '0' || heading[0] > '9') return "";
  return heading.substr(0, heading.find(' '));
}

// The page's links to its own numbered sections that open with the label
// (its table of contents) and do not read as the section's heading.
int CheckContents(const std::string& name, const SitePage& page) {
  std::map<std::string, std::string> headings;
  for (const testing::SiteSection& section : page.sections) headings["#" + section.id] = section.heading;
  int entries = 0;
  for (const testing::SiteLink& link : page.links) {
    const auto heading = headings.find(link.href);
    if (heading == headings.end()) continue;
    const std::string label = LabelOf(heading->second);
    if (label.empty() || link.text.compare(0, label.size(), label) != 0) continue;
    ++entries;
    EXPECT_EQ(link.text, heading->second) << name << " " << link.href;
  }
  return entries;
}

TEST(PublishParallelPages, EveryContentsEntryHasItsTitle) {
  const testing::PublishCase fuel{"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {"--jobs=8"}};
  for (int run = 0; run < kPublications; ++run) {
    TempDir work("publish-parallel");
    const std::string output = work.File("site");
    RunResult r = testing::Publish(fuel, output, {"--html"}, work.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::map<std::string, SitePage> site = testing::ReadSite(output + "/html");
    int documents = 0;
    for (const auto& [name, page] : site) {
      if (CheckContents(name, page) > 0) ++documents;
    }
    EXPECT_GE(documents, 10) << "run " << run;  // the set's documents, each with a table of contents
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace rurirud
