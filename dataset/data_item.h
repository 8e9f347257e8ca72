// The item record, the two process-wide trees and the document table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dataset/section_number.h"

namespace rurirud {

constexpr int kDocumentCount = 14;
constexpr int kApplicabilityCount = 8;
constexpr int kFirstLevelEntry = 3;  // entries 3..7 are levels A..E

// A plain RGB value; the GUI turns it into a toolkit colour.
struct Rgb {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Colour values shared by many items; items refer to them and never own them.
extern const Rgb kLoadedColour;  // black
extern const Rgb kRaisedColour;  // green: applicability raised by propagation
extern const Rgb kPrunedColour;  // red: ancestor of a pruned item

struct DataItem {
  DataItem* next = nullptr;
  DataItem* child = nullptr;
  DataItem* parent = nullptr;
  std::string title;
  std::string type;  // encoded form, as in the file
  std::string hint;
  std::string text;
  std::array<int, kDocumentCount> documents{};
  std::array<SectionNumber, kDocumentCount> section_numbers;
  std::array<int, kDocumentCount> section_depths{};
  std::array<uint32_t, kApplicabilityCount> applicability{};
  void* tree_entry = nullptr;  // the editor's tree handle while the editor is open
  const Rgb* colour = &kLoadedColour;
};

// Applicability entry layout: objective value in bits 0..3, control category in bits 4..7.
inline uint32_t ObjectiveValue(uint32_t entry) { return entry & 0x0F; }
inline uint32_t ControlCategory(uint32_t entry) { return (entry >> 4) & 0x0F; }
inline uint32_t MakeEntry(uint32_t objective, uint32_t category) {
  return (objective & 0x0F) | ((category & 0x0F) << 4);
}

// Frees every following sibling of `item` and every descendant of it and of
// those siblings; `item` itself keeps its record but loses its texts, its
// children and its next-sibling link. Iterative: depth comes from files.
void FreeSubtree(DataItem* item);

// Lets go of everything below `root` without freeing it, for a process
// about to end: the system takes the memory back at once, while freeing a
// large tree item by item costs about as much as loading it. Builds with the
// address sanitizer free it, so that their leak check keeps its meaning.
void LeaveSubtreeToExit(DataItem& root);

// The number of items below `root` (the root itself not counted). Iterative.
long CountItems(const DataItem& root);

// A root record that owns its tree for as long as it lives.
struct RootItem {
  DataItem item;
  RootItem() = default;
  RootItem(const RootItem&) = delete;
  RootItem& operator=(const RootItem&) = delete;
  ~RootItem() { FreeSubtree(&item); }
};

struct ProjectDataset {
  RootItem root;
  std::string path;  // empty when there is none
  bool read_only = false;
  bool modified = false;
};

struct Framework {
  RootItem root;
};

// The index of each document in the document table: the position of its
// flag, section number and depth. The names follow the DO-178B set; the
// comments give the DO-254 document of the same index where its role differs.
enum DocumentId : int {
  kCertificationPlan,            // PSAC, PHAC
  kDevelopmentPlan,              // SDP, HDP
  kVerificationPlan,             // SVP, HVVP
  kConfigurationManagementPlan,  // SCMP, HCMP
  kAssurancePlan,                // SQAP, HPAP
  kRequirementsStandards,        // SRS, RS
  kDesignStandards,              // SDS, HDS
  kCodeStandards,                // SCS; DO-254: VVS, validation and verification standards
  kRequirements,                 // SRD, HRD
  kDesign,                       // SDD (file attribute "DD"), HDRD
  kVerification,                 // SVCP, HTPR
  kEnvironmentIndex,             // SECI; DO-254: HATC, acceptance test criteria
  kConfigurationIndex,           // SCI; DO-254: HARS, archive standards
  kSummary,                      // SAS, HAS
};
static_assert(kSummary + 1 == kDocumentCount, "one id per document");

struct DocumentKind {
  const char* file_attribute;  // name of the flag in the dataset file
  const char* do178b_code;
  const char* do254_code;
};

// By DocumentId.
extern const std::array<DocumentKind, kDocumentCount> kDocumentKinds;
extern const std::array<const char*, kApplicabilityCount> kApplicabilityAttributes;

}  // namespace rurirud
