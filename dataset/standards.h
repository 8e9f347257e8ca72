// The standards a dataset can be made for, in one table, and the one answer
// to which of them a dataset was made for.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"

namespace rurirud {

struct Standard {
  const char* name;           // as given to --standard and shown in reports, e.g. "DO-178B"
  const char* template_file;  // its framework template, relative to the program's folder
  bool do254_mode;            // the dataset is read, shown and built as DO-254 (--DO-254)
  // The column of the document table whose codes name its identifier items
  // (PSAC_Identifier, PHAC_Identifier, ...).
  const char* DocumentKind::*identifier_code;
};

constexpr size_t kStandardCount = 3;

// Every standard with a framework, in the order detection prefers them on a tie.
extern const std::array<Standard, kStandardCount> kStandards;

// The standard named `name` (case does not matter), or nullptr.
const Standard* FindStandard(const std::string& name);

// Its name, or "unknown" for nullptr.
const char* StandardName(const Standard* standard);

// Two datasets can be compared unless each tells a different standard.
bool StandardsComparable(const Standard* a, const Standard* b);

// The tie-breaker of detection: the framework templates as they lie in one
// folder, each read the first time it is needed.
class FrameworkTemplates {
 public:
  explicit FrameworkTemplates(std::string directory);
  ~FrameworkTemplates();
  const std::string& directory() const { return directory_; }
  // How many items of `dataset_root` have a match in the template of
  // `standard` (an entry of kStandards); 0 when that template cannot be read.
  long MatchedItems(const Standard& standard, const DataItem& dataset_root);

 private:
  std::string directory_;
  std::array<std::unique_ptr<RootItem>, kStandardCount> loaded_;
  std::array<bool, kStandardCount> tried_{};
};

// How a detection came to its answer.
enum class StandardBasis {
  Untold,     // no signal tells anything and no template matches
  Signals,    // the identifiers, the applicability markings or the root tell it alone
  Templates,  // template matching chose among the standards the signals left
  ModeOnly,   // the signals tell DO-178 and nothing tells DO-178B from DO-178C: the first of them
};

struct StandardDetection {
  const Standard* standard = nullptr;  // nullptr when Untold
  StandardBasis basis = StandardBasis::Untold;
  bool by_markings = false;     // the applicability markings point to the standard's mode
  bool by_identifiers = false;  // the identifier items are those of the standard's mode
};

// Which standard the dataset `root` was made for. The file does not record
// it, so it is told from what the frameworks leave in every dataset, the
// first that tells winning: the identifier items of the front-matter group
// (PHAC_Identifier and the other hardware codes only in DO-254 datasets,
// PSAC_Identifier and the other software codes only in DO-178B and DO-178C
// ones), the applicability markings as the file held them (`markings`, which
// the reader counts; objective values only in DO-178B and DO-178C datasets)
// and a root whose type names DO-178C, which also tells DO-178C from
// DO-178B. Where these leave several standards, the one whose template
// matches most items wins, a tie keeping the earlier; `templates` null
// leaves that undone.
StandardDetection DetectStandard(const DataItem& root, const ApplicabilityMarkings& markings,
                                 FrameworkTemplates* templates);

// Whether the identifier items or the applicability markings tell the
// detected standard's mode: a guess from templates, or the DO-178C root
// alone, overrules no choice of the user's.
bool ModeToldByDataset(const StandardDetection& detection);

// What told the standard, for messages: "its identifier items",
// "its applicability markings" or "its identifier items and applicability markings".
std::string WhatToldStandard(const StandardDetection& detection);

}  // namespace rurirud
