/*
 * Answers, from a document's index and the settings, what the document is called, whether it is
 * written and which items it takes. When requirements and design are merged, DocumentNamesFor and
 * DocumentMembers each handle the case on their own, so a change to the merge has to be made in
 * both.
 */
#include "docgen/document_set.h"

#include "dataset/data_item.h"

namespace rurirud {

namespace {

// The position is the document index, shared with kDocumentKinds and the DO-254 titles below, so
// moving one entry alone would pair a code with another document's title.
constexpr const char* kDo178bTitles[kDocumentCount] = {
    "Plan for Software Aspects of Certification",
    "Software Development Plan",
    "Software Verification Plan",
    "Software Configuration Management Plan",
    "Software Quality Assurance Plan",
    "Software Requirements Standards",
    "Software Design Standards",
    "Software Code Standards",
    "Software Requirements Data",
    "Software Design Description",
    "Software Verification Cases and Procedures",
    "Software Life Cycle Environment Configuration Index",
    "Software Configuration Index",
    "Software Accomplishment Summary",
};

constexpr const char* kDo254Titles[kDocumentCount] = {
    "Plan for Hardware Aspects of Certification",
    "Hardware Design Plan",
    "Hardware Validation and Verification Plan",
    "Hardware Configuration Management Plan",
    "Hardware Process Assurance Plan",
    "Requirements Standards",
    "Hardware Design Standards",
    "Validation and Verification Standards",
    "Hardware Requirements Data",
    "Hardware Design Representation Data",
    "Hardware Test Procedures and Results",
    "Hardware Acceptance Test Criteria",
    "Hardware Archive Standards",
    "Hardware Accomplishment Summary",
};

}  // namespace

// The index is used unchecked on the tables and must lie from 0 to kDocumentCount - 1.
DocumentNames DocumentNamesFor(int index, const AppSettings& settings) {
  DocumentNames names;
  const bool do254 = settings.do254_mode;
  names.code = do254 ? kDocumentKinds[index].do254_code : kDocumentKinds[index].do178b_code;
  names.file_code = names.code;
  names.identifier_key = names.code;
  names.title = do254 ? kDo254Titles[index] : kDo178bTitles[index];
  if (settings.combine_srd_sdd) {
    if (index == kRequirements) {
      names.code = do254 ? "HRD/HDRD" : "SRD/SDD";
      // A slash would split the path of the output file, hence the hyphen here.
      names.file_code = do254 ? "HRD-HDRD" : "SRD-SDD";
      // Compared as it stands with item types, so the slash has to be spelled as a character
      // reference.
      names.identifier_key = do254 ? "HRD&#47;HDRD" : "SRD&#47;SDD";
      names.title = do254 ? "Hardware Requirements and Design Data" : "Software Requirements and Design Data";
    } else if (index == kDesign && !do254) {
      names.written = false;
    }
  }
  return names;
}

unsigned DocumentMembers(int index, const AppSettings& settings) {
  // One bit per document: index 3 alone gives 8, and merging adds a second bit.
  unsigned mask = 1u << index;
  if (settings.combine_srd_sdd && index == kRequirements) mask |= 1u << kDesign;
  if (settings.combine_srd_sdd && index == kDesign) mask |= 1u << kRequirements;
  return mask;
}

const char* DocumentExtension(const AppSettings& settings) { return settings.docbook_xml ? "xml" : "sgml"; }

}  // namespace rurirud
