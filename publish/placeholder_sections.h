// The sections a review copy leaves out: placeholder text and nothing written below.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "dataset/data_item.h"
#include "docgen/generation_report.h"
#include "interfaces/settings.h"

namespace rurirud::publish {

struct LeftOutSections {
  struct Document {
    // The ids of its sections left out and of the anchors inside them, each
    // with the reference a note prints for it ("SRD section 1.1").
    std::unordered_map<std::string, std::string> ids;
    int sections = 0;
  };
  std::unordered_map<std::string, Document> documents;  // by file code
  // The same ids as the pages of the other documents link them: "SRD.html#SRD-1.1".
  std::unordered_set<std::string> hrefs;
};

// Finds in each document of `report` the sections whose item's text is a
// placeholder (the rule the status command counts "still TBD" by) and
// below which the document holds no section with text of its own and no
// figure, and takes them out of `report`, so that the pages that link to
// sections (the compliance matrix, the trace and change pages) show them
// as text. The report's items must still be there.
LeftOutSections TakePlaceholderSections(GenerationReport& report, const DataItem& root, const AppSettings& settings);

// Removes the sections of `left_out` from `doc`, the document of
// `file_code`, and turns every link to a section left out (in this
// document or another) into its text. Gives the number of links turned.
int LeaveOutSections(xmlDoc* doc, const std::string& file_code, const LeftOutSections& left_out);

}  // namespace rurirud::publish
