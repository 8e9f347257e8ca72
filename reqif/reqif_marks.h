// How items imported from ReqIF remember where they came from: their hint and type.
#pragma once

#include <string>
#include <string_view>

namespace rurirud::reqif {

// The hint of an imported object's item: "ReqIF object ID", of the item
// standing for one of the file's trees: "ReqIF tree ID", of the item an
// import puts everything under: "ReqIF file TITLE". The dataset file keeps
// hints as they are (spaces and punctuation included), and the editor shows
// them read-only, so the identifier stays with the item whatever the author
// does to its title, text or place.
constexpr std::string_view kObjectHint = "ReqIF object ";
constexpr std::string_view kTreeHint = "ReqIF tree ";
constexpr std::string_view kFileHint = "ReqIF file ";

// The types of imported items: system requirements are traceable ("TBD"),
// so the labels they carry resolve the outside references of our items.
constexpr const char* kSystemRequirementType = "TBD_System_Requirement";
constexpr const char* kTreeType = "ReqIF_Tree";
constexpr const char* kFileType = "ReqIF_File";

// The beginning a removed object's title gets.
constexpr std::string_view kRemovedMarker = "REMOVED: ";

// The identifier a hint of `kind` carries, or "".
inline std::string_view MarkedIdentifier(std::string_view hint, std::string_view kind) {
  return hint.substr(0, kind.size()) == kind ? hint.substr(kind.size()) : std::string_view();
}

}  // namespace rurirud::reqif
