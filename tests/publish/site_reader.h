// Reading a published site back for the tests: pages, their anchors, links and images.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rurirud::testing {

struct SiteLink {
  std::string href;
  std::string text;
  bool in_trace_note = false;  // inside the traceability note of a section
  std::string section;         // the id of the innermost section that holds it
  std::string paragraph;       // the text of the paragraph that holds it
};

struct SiteSection {
  std::string id;
  std::string heading;  // the heading text, label first ("3.1. Title")
};

struct SitePage {
  std::set<std::string> anchors;     // every id and name
  std::vector<SiteLink> links;       // every a with an href
  std::vector<std::string> sources;  // src of img, script; href of link elements
  std::vector<SiteSection> sections;
  std::map<std::string, std::string> section_of;  // anchor -> id of the innermost section that holds it
};

// Reads every .html file of `folder` (by file name).
std::map<std::string, SitePage> ReadSite(const std::string& folder);

// The numbers generation gave, from Sections.log: log key ("SRD", "DD") ->
// every number given in that document.
std::map<std::string, std::set<std::string>> ReadSectionLog(const std::string& path);

// The trace references of a DocBook document's traceability notes ("SRD
// section 3.1", "SRD/SDD section 4.2"), read with a pattern of the test's own.
std::vector<std::string> DocbookTraceReferences(const std::string& docbook_path);

}  // namespace rurirud::testing
