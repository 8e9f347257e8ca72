// The up and down trace of the published notes: each label links to the
// section of its item, on its page or another, and the item linked to links
// back; names that no item carries stay text. The labels of an item's own
// trace text link to the same sections, their text as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"

namespace rurirud {
namespace {

using testing::PublishCase;
using testing::SiteLink;
using testing::SitePage;

const PublishCase kLabelCases[] = {
    {"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {}},
    {"FuelQuantityMerged", "examples/fuel-quantity/fuel-quantity.xml", {"--combine-srd-sdd"}, false, true},
    {"PumpController", "examples/pump-controller/pump-controller.xml", {"--DO-254"}, true},
    {"BrakeTemperature", "examples/brake-temperature/brake-temperature.xml", {}},
};

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A link of a trace line, and the page and section it goes to.
struct TraceLink {
  std::string page;
  const SiteLink* link;
  bool up;  // in "Traces to", otherwise in "Traced by"
  std::string target_page;
  std::string target_section;
};

// What a link of a trace note is: in a "Traces to" or "Traced by" line, or
// a label of the item's trace text ("SVCP section 8.1 → [SR1].").
enum class NoteLinkKind { kUp, kDown, kTraceText };

std::optional<NoteLinkKind> KindOf(const SiteLink& link) {
  if (!link.in_trace_note) return std::nullopt;
  if (StartsWith(link.paragraph, "Traces to: ")) return NoteLinkKind::kUp;
  if (StartsWith(link.paragraph, "Traced by: ")) return NoteLinkKind::kDown;
  if (link.text.find(" section ") == std::string::npos) return NoteLinkKind::kTraceText;
  return std::nullopt;
}

std::vector<TraceLink> TraceLinks(const std::map<std::string, SitePage>& site, bool trace_text = false) {
  std::vector<TraceLink> links;
  for (const auto& [page_name, page] : site) {
    for (const SiteLink& link : page.links) {
      const std::optional<NoteLinkKind> kind = KindOf(link);
      if (!kind || (*kind == NoteLinkKind::kTraceText) != trace_text) continue;
      const bool up = *kind == NoteLinkKind::kUp;
      const size_t hash = link.href.find('#');
      const std::string file = link.href.substr(0, hash);
      const std::string target = file.empty() ? page_name : file;
      std::string section;
      if (hash != std::string::npos && site.count(target)) {
        const auto& sections = site.at(target).section_of;
        auto found = sections.find(link.href.substr(hash + 1));
        if (found != sections.end()) section = found->second;
      }
      links.push_back({page_name, &link, up, target, section});
    }
  }
  return links;
}

class PublishedLabelTrace : public ::testing::TestWithParam<PublishCase> {};

TEST_P(PublishedLabelTrace, LabelsLinkToTheirSectionsBothWays) {
  const PublishCase& c = GetParam();
  testing::TempDir work("publish-labels");
  const std::string output = work.File("out");
  const testing::RunResult r = testing::Publish(c, output, {"--html"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::map<std::string, SitePage> site = testing::ReadSite(output + "/html");
  const std::vector<TraceLink> links = TraceLinks(site);
  ASSERT_GT(links.size(), 10u);
  size_t across_pages = 0;
  for (const TraceLink& one : links) {
    SCOPED_TRACE(one.page + " " + one.link->section + ": " + one.link->text);
    // It goes to a section, and it names that section and a label (or the item is unlabelled).
    ASSERT_FALSE(one.target_section.empty()) << one.link->href;
    EXPECT_NE(one.link->text.find(" section "), std::string::npos);
    if (one.target_page != one.page) ++across_pages;
    // The section linked to answers with a link of the other direction to the section linked from.
    bool answered = false;
    for (const TraceLink& back : links) {
      answered |= back.up != one.up && back.page == one.target_page && back.link->section == one.target_section &&
                  back.target_page == one.page && back.target_section == one.link->section;
    }
    EXPECT_TRUE(answered) << "no link back from " << one.target_page << " " << one.target_section;
  }
  EXPECT_GT(across_pages, 0u);
  // A label of a trace text goes where the "Traces to" line of its section sends the same label.
  const std::vector<TraceLink> text_links = TraceLinks(site, true);
  for (const TraceLink& one : text_links) {
    SCOPED_TRACE(one.page + " " + one.link->section + ": " + one.link->paragraph);
    std::string label = one.link->text;
    if (label.front() != '[') label = "[" + label + "]";
    bool agrees = false;
    for (const TraceLink& up : links) {
      agrees |= up.up && up.page == one.page && up.link->section == one.link->section &&
                up.link->text.size() > label.size() &&
                up.link->text.compare(up.link->text.size() - label.size(), label.size(), label) == 0 &&
                up.link->href == one.link->href;
    }
    EXPECT_TRUE(agrees) << one.link->text << " -> " << one.link->href;
  }
  if (std::string(c.name) == "FuelQuantity") {
    // The test case's line names its requirement: "SVCP section 8.1 → [SR1]." links [SR1] to SR1's SRD section.
    const TraceLink* sr1 = nullptr;
    for (const TraceLink& one : text_links) {
      if (one.page == "SVCP.html" && StartsWith(one.link->paragraph, "SVCP section 8.1 ")) sr1 = &one;
    }
    ASSERT_NE(sr1, nullptr);
    EXPECT_EQ(sr1->link->text, "[SR1]");
    EXPECT_EQ(sr1->target_page, "SRD.html");
    const auto sections = site.at("SRD.html").sections;
    const auto target = std::find_if(sections.begin(), sections.end(),
                                     [&](const auto& section) { return section.id == sr1->target_section; });
    ASSERT_NE(target, sections.end()) << sr1->link->href;
    bool carries_sr1 = false;
    for (const TraceLink& up : links) {
      carries_sr1 |= up.page == "SVCP.html" && up.link->section == sr1->link->section &&
                     up.link->text == "SRD section " + target->heading.substr(0, target->heading.find(". ")) + " [SR1]";
    }
    EXPECT_TRUE(carries_sr1) << target->heading;
  }
  // Names no item carries (system requirements, source files) stay text.
  for (const auto& [page_name, page] : site) {
    for (const SiteLink& link : page.links) {
      if (!link.in_trace_note) continue;
      EXPECT_EQ(link.text.find(".c"), std::string::npos) << page_name << ": " << link.text;
      EXPECT_EQ(link.text.find("SYS-"), std::string::npos) << page_name << ": " << link.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PublishedLabelTrace, ::testing::ValuesIn(kLabelCases),
                         [](const ::testing::TestParamInfo<PublishCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace rurirud
