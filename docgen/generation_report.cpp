// Looking up the sections a build reported by document and number.
#include "docgen/generation_report.h"

#include "docgen/section_ids.h"

namespace rurirud {

namespace {

std::string KeyOf(int numbers, std::string_view number) {
  std::string key = std::to_string(numbers);
  key += ' ';
  key += number;
  return key;
}

}  // namespace

SectionPlaces::SectionPlaces(const GenerationReport& report, const AppSettings& settings) {
  for (const WrittenDocument& document : report.documents) {
    const std::vector<ShownNumbering> shown = ShownNumberings(document.document, settings);
    for (const WrittenSection& section : document.sections) {
      if (section.number.empty()) continue;
      // The first document that holds a number keeps it: the merged document before the design document beside it.
      for (SectionAnchor& anchor : AnchorsOf(*section.item, shown, document.sgml)) {
        if (anchor.id.empty()) continue;
        places_.emplace(KeyOf(anchor.numbers, anchor.number), Place{document.file_code, std::move(anchor.id)});
      }
    }
  }
}

const SectionPlaces::Place* SectionPlaces::Find(int numbers, std::string_view number) const {
  if (number.empty()) return nullptr;
  const auto found = places_.find(KeyOf(numbers, number));
  return found == places_.end() ? nullptr : &found->second;
}

}  // namespace rurirud
