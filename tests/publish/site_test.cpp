// The published HTML site: links resolve, trace references are links to the
// sections they name, sections carry generation's numbers, figures show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>

#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"

namespace rurirud {
namespace {

using testing::LabelTarget;
using testing::PublishCase;
using testing::RunResult;
using testing::SitePage;
using testing::TempDir;

const PublishCase kSiteCases[] = {
    {"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {}},
    {"FuelQuantityMerged", "examples/fuel-quantity/fuel-quantity.xml", {"--combine-srd-sdd"}, false, true},
    {"PumpController", "examples/pump-controller/pump-controller.xml", {"--DO-254"}, true},
    {"PumpControllerMerged",
     "examples/pump-controller/pump-controller.xml",
     {"--DO-254", "--combine-srd-sdd"},
     true,
     true},
    {"BrakeTemperature", "examples/brake-temperature/brake-temperature.xml", {}},
    {"Everything", "tests/docgen/fixtures/everything/dataset.xml", {}},
    {"EverythingMerged", "tests/docgen/fixtures/everything/dataset.xml", {"--combine-srd-sdd"}, false, true},
    {"EverythingNoForwardTrace", "tests/docgen/fixtures/everything/dataset.xml", {"--no-forward-trace"}},
};

std::string AnchorFor(const std::string& label, const std::string& number) {
  std::string id = label;
  std::replace(id.begin(), id.end(), '/', '-');
  return id + "-" + number;
}

bool IsFile(const std::string& path) { return std::filesystem::is_regular_file(path); }

// Whether the graphic named `name` lies beside the dataset under any ending
// generation tries, as a file that can be shown (an EPS must be PostScript).
bool GraphicExists(const std::string& folder, const std::string& name) {
  for (const std::string ending : {".jpg", ".eps", "", ".png"}) {
    const std::string path = folder + "/" + name + ending;
    if (!IsFile(path)) continue;
    return ending != ".eps" || testing::ReadFile(path).rfind("%!PS", 0) == 0;
  }
  return false;
}

class PublishedSite : public ::testing::TestWithParam<PublishCase> {};

TEST_P(PublishedSite, IsLinkedLabelledAndShowsItsFigures) {
  const PublishCase& c = GetParam();
  TempDir work("publish-site");
  const std::string output = work.File("out");
  // Started elsewhere: graphics are found beside the dataset.
  RunResult r = testing::Publish(c, output, {"--html"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, output + "/html/index.html\n");
  EXPECT_NE(r.err.find("Published to " + output + "/"), std::string::npos) << r.err;
  const std::string html = output + "/html";
  const std::map<std::string, SitePage> site = testing::ReadSite(html);
  ASSERT_TRUE(site.count("index.html"));
  const auto log = testing::ReadSectionLog(output + "/docbook/Sections.log");
  const std::vector<LabelTarget> targets = testing::LabelTargetsFor(c);

  // Every link and every source resolves to a file of the site, and to an anchor of it.
  for (const auto& [page_name, page] : site) {
    for (const testing::SiteLink& link : page.links) {
      // Links that authors wrote to other sites are theirs; everything else stays in the site.
      if (std::regex_search(link.href, std::regex("^(https?|ftp|mailto):"))) continue;
      EXPECT_EQ(link.href.find(':'), std::string::npos) << page_name << ": " << link.href;
      const size_t hash = link.href.find('#');
      const std::string file = link.href.substr(0, hash);
      const std::string fragment = hash == std::string::npos ? "" : link.href.substr(hash + 1);
      const std::string target = file.empty() ? page_name : file;
      EXPECT_TRUE(IsFile(html + "/" + target)) << page_name << " links to missing " << link.href;
      if (!fragment.empty() && site.count(target)) {
        EXPECT_TRUE(site.at(target).anchors.count(fragment)) << page_name << " links to missing anchor " << link.href;
      }
    }
    for (const std::string& source : page.sources) {
      if (source.rfind("data:", 0) == 0) continue;
      EXPECT_EQ(source.find("://"), std::string::npos) << page_name << " loads " << source;
      EXPECT_TRUE(IsFile(html + "/" + source)) << page_name << " refers to missing " << source;
    }
  }

  // Each page holds an anchor for every number generation gave in its
  // document, and each section's heading begins with its own number.
  std::map<std::string, std::set<std::string>> expected_anchors;
  for (const LabelTarget& t : targets) {
    for (const std::string& number : log.count(t.log_key) ? log.at(t.log_key) : std::set<std::string>{}) {
      expected_anchors[t.page].insert(AnchorFor(t.label, number));
    }
  }
  const std::string primary_pattern =
      c.do254 ? "^(HRD-HDRD|HRD|HDRD|HTPR|HAS)-([0-9].*)$" : "^(SRD-SDD|SRD|SDD|SVCP|SAS)-([0-9].*)$";
  for (const auto& [page, anchors] : expected_anchors) {
    ASSERT_TRUE(site.count(page + ".html")) << page;
    const SitePage& shown = site.at(page + ".html");
    for (const std::string& anchor : anchors) EXPECT_TRUE(shown.anchors.count(anchor)) << page << ": " << anchor;
    for (const testing::SiteSection& section : shown.sections) {
      std::smatch parts;
      if (!std::regex_match(section.id, parts, std::regex(primary_pattern))) continue;
      std::string own = page;
      if (parts[1] != own) continue;  // a section of the merged file keyed by its other number
      EXPECT_EQ(section.heading.rfind(parts[2].str() + ". ", 0), 0u) << page << ": " << section.heading;
    }
  }
  // Documents without trace notes carry generation's numbers as well.
  const std::string psac = c.do254 ? "PHAC" : "PSAC";
  for (const std::string& number : log.at("PSAC")) {
    EXPECT_TRUE(site.at(psac + ".html").anchors.count(AnchorFor(psac, number))) << psac << " " << number;
  }

  // Every trace reference of the DocBook output that names an existing
  // section is a link in the HTML, to that section.
  for (const auto& entry : std::filesystem::directory_iterator(output + "/docbook")) {
    const std::string code = entry.path().stem().string();
    if (entry.path().extension() != ".xml" || code == "Sections") continue;
    std::multiset<std::string> expected;
    for (const std::string& reference : testing::DocbookTraceReferences(entry.path().string())) {
      const std::string label = reference.substr(0, reference.find(" section "));
      const std::string number = reference.substr(reference.find(" section ") + 9);
      for (const LabelTarget& t : targets) {
        if (t.label == label && log.count(t.log_key) && log.at(t.log_key).count(number)) expected.insert(reference);
      }
    }
    std::multiset<std::string> linked;
    const SitePage& page = site.at(code + ".html");
    for (const testing::SiteLink& link : page.links) {
      // The labels of an item's trace text, linked as written ("[SR1]"), are no section references.
      if (!link.in_trace_note || link.text.find(" section ") == std::string::npos) continue;
      // A link of the label trace names the item's label after the section: "SRD section 6.2 [SR2]".
      const std::string text = link.text.substr(0, link.text.find(' ', link.text.find(" section ") + 9));
      linked.insert(text);
      const std::string label = text.substr(0, text.find(" section "));
      const std::string number = text.substr(text.find(" section ") + 9);
      for (const LabelTarget& t : targets) {
        if (t.label != label) continue;
        const std::string own_page = t.page == code ? "" : t.page + ".html";
        EXPECT_EQ(link.href, own_page + "#" + AnchorFor(label, number)) << code << ": " << text;
      }
    }
    EXPECT_EQ(linked, expected) << code;
  }

  // Every graphic that exists shows on its page as an image of the site.
  const std::string dataset_folder =
      std::filesystem::path(std::string(RURIRUD_SOURCE_DIR) + "/" + c.dataset).parent_path();
  const std::regex fileref("fileref=\"([^\"]*)\"");
  for (const auto& entry : std::filesystem::directory_iterator(output + "/docbook")) {
    const std::string code = entry.path().stem().string();
    if (entry.path().extension() != ".xml" || code == "Sections") continue;
    const std::string text = testing::ReadFile(entry.path().string());
    size_t shown = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), fileref), end; it != end; ++it) {
      std::string name = (*it)[1];
      name = std::regex_replace(name, std::regex("&#38;"), "&");
      name = std::regex_replace(name, std::regex("&#34;"), "\"");
      if (GraphicExists(dataset_folder, name)) ++shown;
    }
    size_t images = 0;
    for (const std::string& source : site.at(code + ".html").sources) {
      if (source.rfind("figures/", 0) == 0) ++images;
    }
    EXPECT_EQ(images, shown) << code;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishedSite, ::testing::ValuesIn(kSiteCases),
                         [](const ::testing::TestParamInfo<PublishCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rurirud
