// How trace notes name sections ("SRD section 3.1"), and where each name points.
#pragma once

#include <string>
#include <vector>

#include "interfaces/settings.h"

namespace rurirud::publish {

// One way a note names a section: the label the note prints, the document
// whose file holds the section and the document whose numbers the note
// prints. With the merged SRD/SDD, "SRD/SDD section N" prints the design
// number and "SRD section N" the requirements number, both in the merged file.
struct ReferenceKey {
  std::string label;
  int document;      // index of the document written to a file
  int number_index;  // index into DataItem::section_numbers
};

// Every key of the mode (each document answers at least to its own code),
// longest label first; for one document the first key
// that names it is the one its section labels show.
std::vector<ReferenceKey> ReferenceKeysFor(const AppSettings& settings);

// The anchor of a section that `label` and `number` name: "SRD_3.1",
// "SRD-SDD_4.2" (a name XML accepts as an identifier).
std::string AnchorId(const std::string& label, const std::string& number);

}  // namespace rurirud::publish
