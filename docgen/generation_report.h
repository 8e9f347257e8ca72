// What a build wrote, when asked: per document the sections with their numbers, labels and ids.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dataset/data_item.h"
#include "interfaces/settings.h"

namespace rurirud {

// One section the build wrote for an item.
struct WrittenSection {
  const DataItem* item = nullptr;
  // The number the section shows, from the first numbering of its document
  // in which the item has one (see ShownNumberings); empty when none.
  std::string number;
  // Its label attribute: the number, or "SRD 3.1" for a number of the
  // document's second numbering; empty when it has no number.
  std::string label;
  std::string id;  // its id attribute; empty when it has none
};

struct WrittenDocument {
  int document = 0;       // 0..13
  std::string file_code;  // names its file: "SRD", "SRD-SDD"
  bool sgml = false;      // DocBook SGML, whose names are shorter
  // Every section of an item, in the order written; sections that authors
  // wrote in item texts are not among them.
  std::vector<WrittenSection> sections;
  int links = 0;  // section references of its traceability notes written as links
  // References its notes print with an empty number, left as text ("SRD/SDD section ").
  std::vector<std::string> unlinked;
};

// Asked for by passing one to the build: the documents then carry the ids,
// labels and links as well. Its item pointers are the tree's; the numbers
// are the ones the build gave, which the items keep until the next build.
struct GenerationReport {
  std::vector<WrittenDocument> documents;  // in the order written
};

// Where a section that a numbering's number names was written: a lookup for
// pages that link to sections by document and number. Built from a report.
class SectionPlaces {
 public:
  struct Place {
    std::string file_code;
    std::string id;
  };
  SectionPlaces(const GenerationReport& report, const AppSettings& settings);
  // The section numbered `number` in document `numbers` (an index into
  // DataItem::section_numbers); null when no written section has it. With
  // the merged document both its numberings lead to it.
  const Place* Find(int numbers, std::string_view number) const;

 private:
  std::unordered_map<std::string, Place> places_;  // "NUMBERS NUMBER"
};

}  // namespace rurirud
