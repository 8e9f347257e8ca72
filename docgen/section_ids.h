// The ids of generated sections, and which document's section a note's "LABEL section NUMBER" names.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "interfaces/settings.h"

namespace rurirud {

// One numbering that a document's sections show: the label the traceability
// notes print before its numbers and the document whose section numbers it is.
struct ShownNumbering {
  std::string label;  // "SRD", "SRD/SDD"
  int numbers;        // index into DataItem::section_numbers
};

// The numberings of document `index`, the one its section labels show bare
// first. Every document shows its own numbers under its code, except that
// the merged requirements and design document shows the design numbers under
// the merged label and then the requirements numbers under the requirements
// code (the notes print both).
std::vector<ShownNumbering> ShownNumberings(int index, const AppSettings& settings);

// The id of the section that `label` and `number` name: the label with "/"
// as "-", then "-" and the number ("SRD-3.1", "SRD-SDD-4.2"). It begins with
// a letter and holds only upper-case letters, digits, "." and "-", so it is a
// name in XML and in SGML under DocBook's declaration and the default one
// alike; it is the same in every build of the same dataset, and unique in
// its document, since a document numbers each numbering's sections apart,
// each numbering has a label of its own, and numbers begin with a digit.
std::string SectionId(const std::string& label, const std::string& number);

// Whether `id` can be written: DocBook's SGML declaration takes names of up
// to 44 characters (sections nested some twenty levels deep have longer
// ones), XML any.
bool SectionIdFits(const std::string& id, bool sgml);

// One id a generated section answers to.
struct SectionAnchor {
  int numbers;         // the numbering, as in ShownNumbering
  std::string number;  // the item's number in it
  std::string id;      // empty when it does not fit
};

// The numbers and ids of `item`'s section in a document that shows `shown`,
// in its order: the first is the section's own number and id, the others
// are anchors inside it. Numberings in which the item has no number give
// none; an id that does not fit is empty.
std::vector<SectionAnchor> AnchorsOf(const DataItem& item, const std::vector<ShownNumbering>& shown, bool sgml);

// What the section and note writers of one build look up to give sections
// their ids and notes their links.
struct SectionAddressing {
  SectionAddressing(const AppSettings& settings, bool sgml);
  // The file code of each document written to a file, empty for the others.
  std::array<std::string, kDocumentCount> file_codes;
  std::array<std::vector<ShownNumbering>, kDocumentCount> shown;
  bool sgml;
};

// How a link of one document reaches another: "SVCP.html#SVCP-5.7", with this
// role on the ulink, so that a publisher can point it at the PDF file instead.
constexpr char kSectionLinkRole[] = "section";
constexpr char kSectionLinkEnding[] = ".html#";

}  // namespace rurirud
