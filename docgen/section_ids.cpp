// Section ids from the numbers generation gives, per document and numbering.
#include "docgen/section_ids.h"

#include <algorithm>

#include "docgen/document_set.h"

namespace rurirud {

namespace {

// Turns the section numbers stored in items into ids. ShownNumberings chooses which numbers a
// document displays and under which labels, and AnchorsOf walks that list to build the ids of one
// item. SectionAddressing works out the lists and file codes once for all documents, so that
// writers only look them up.
constexpr size_t kSgmlNameLength = 44;

std::string CodeOf(int index, const AppSettings& settings) {
  return settings.do254_mode ? kDocumentKinds[index].do254_code : kDocumentKinds[index].do178b_code;
}

}  // namespace

std::vector<ShownNumbering> ShownNumberings(int index, const AppSettings& settings) {
  if (settings.combine_srd_sdd && index == kRequirements) {
    return {{DocumentNamesFor(kRequirements, settings).code, kDesign},
            {CodeOf(kRequirements, settings), kRequirements}};
  }
  return {{CodeOf(index, settings), index}};
}

std::string SectionId(const std::string& label, const std::string& number) {
  std::string id = label;
  std::replace(id.begin(), id.end(), '/', '-');
  id += '-';
  id += number;
  return id;
}

bool SectionIdFits(const std::string& id, bool sgml) { return !sgml || id.size() <= kSgmlNameLength; }

// In the merged document, design number 4.2 and requirements number 3.1 give SRD-SDD-4.2, then
// SRD-3.1; without a design number, the requirements anchor comes first.
std::vector<SectionAnchor> AnchorsOf(const DataItem& item, const std::vector<ShownNumbering>& shown, bool sgml) {
  std::vector<SectionAnchor> anchors;
  for (const ShownNumbering& numbering : shown) {
    const std::string& number = item.section_numbers[numbering.numbers];
    if (number.empty()) continue;
    std::string id = SectionId(numbering.label, number);
    // The anchor stays even with its id cleared, so the number and the order survive.
    if (!SectionIdFits(id, sgml)) id.clear();
    anchors.push_back({numbering.numbers, number, std::move(id)});
  }
  return anchors;
}

SectionAddressing::SectionAddressing(const AppSettings& settings, bool sgml_output) : sgml(sgml_output) {
  for (int index = 0; index < kDocumentCount; ++index) {
    const DocumentNames names = DocumentNamesFor(index, settings);
    // A code left empty makes LinkedSectionId fall back to plain text.
    if (names.written) file_codes[index] = names.file_code;
    shown[index] = ShownNumberings(index, settings);
  }
}

}  // namespace rurirud
