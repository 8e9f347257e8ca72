// The standards a dataset can be made for, in one table, and the one answer
// to which of them a dataset was made for.
#include "dataset/standards.h"

#include <cctype>
#include <initializer_list>
#include <utility>
#include <vector>

#include "dataset/load_outcome.h"
#include "dataset/template_match.h"

namespace rurirud {

const std::array<Standard, kStandardCount> kStandards{{
    {"DO-178B", ".template.xml", false, &DocumentKind::do178b_code},
    {"DO-254", ".template254.xml", true, &DocumentKind::do254_code},
    {"DO-178C", "do178c/.template.xml", false, &DocumentKind::do178b_code},
}};

namespace {

const std::string kIdentifierSuffix = "_Identifier";
const char kDo178cRootMark[] = "DO-178C";

// What one signal says of the mode: DO-254 or DO-178 (B or C).
enum class Mode { Untold, Do178, Do254 };

Mode ModeOf(const Standard& standard) { return standard.do254_mode ? Mode::Do254 : Mode::Do178; }

// The mode whose standards alone name identifiers with `code`; Untold for a
// code that neither mode, or both, name identifiers with.
Mode ModeOfIdentifierCode(const std::string& code) {
  bool do254 = false;
  bool do178 = false;
  for (const Standard& standard : kStandards) {
    for (const DocumentKind& kind : kDocumentKinds) {
      if (code != kind.*standard.identifier_code) continue;
      (standard.do254_mode ? do254 : do178) = true;
    }
  }
  if (do254 == do178) return Mode::Untold;
  return do254 ? Mode::Do254 : Mode::Do178;
}

// The identifiers stand in the front-matter group: the mode most of them name.
Mode ModeOfIdentifiers(const DataItem& root) {
  long do254 = 0;
  long do178 = 0;
  std::vector<const DataItem*> stack;  // no recursion: trees may be deep
  for (const DataItem* top = root.child; top != nullptr; top = top->next) {
    if (top->type == "Project_Overall_Information" && top->child != nullptr) stack.push_back(top->child);
  }
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (item->next != nullptr) stack.push_back(item->next);
    if (item->child != nullptr) stack.push_back(item->child);
    const std::string& type = item->type;
    if (type.size() <= kIdentifierSuffix.size() ||
        type.compare(type.size() - kIdentifierSuffix.size(), kIdentifierSuffix.size(), kIdentifierSuffix) != 0) {
      continue;
    }
    const Mode mode = ModeOfIdentifierCode(type.substr(0, type.size() - kIdentifierSuffix.size()));
    if (mode == Mode::Do254) ++do254;
    if (mode == Mode::Do178) ++do178;
  }
  if (do254 > do178) return Mode::Do254;
  return do178 > do254 ? Mode::Do178 : Mode::Untold;
}

Mode ModeOfMarkings(const ApplicabilityMarkings& markings) {
  switch (StandardOf(markings)) {
    case MarkedStandard::Do178:
      return Mode::Do178;
    case MarkedStandard::Do254:
      return Mode::Do254;
    case MarkedStandard::Unknown:
      break;
  }
  return Mode::Untold;
}

// The root of the DO-178C framework names it, and datasets grown from it keep that root.
Mode ModeOfRoot(const DataItem& root) {
  return root.type.find(kDo178cRootMark) != std::string::npos ? Mode::Do178 : Mode::Untold;
}

// The mode of the first signal that tells one, the strongest first.
Mode FirstToldMode(std::initializer_list<Mode> signals) {
  for (Mode signal : signals) {
    if (signal != Mode::Untold) return signal;
  }
  return Mode::Untold;
}

// Among the standards of `mode` (all of them when Untold), the one whose
// template matches most items, a tie keeping the earlier; nullptr when none matches.
const Standard* BestTemplateMatch(const DataItem& root, Mode mode, FrameworkTemplates& templates) {
  const Standard* best = nullptr;
  long best_matches = 0;
  for (const Standard& standard : kStandards) {
    if (mode != Mode::Untold && ModeOf(standard) != mode) continue;
    const long matches = templates.MatchedItems(standard, root);
    if (matches > best_matches) {
      best = &standard;
      best_matches = matches;
    }
  }
  return best;
}

// The only standard of `mode` the signals leave, or nullptr when several remain.
const Standard* OnlyStandardLeft(const DataItem& root, Mode mode) {
  if (mode == Mode::Untold) return nullptr;
  if (mode == Mode::Do178 && ModeOfRoot(root) == Mode::Do178) return FindStandard(kDo178cRootMark);
  const Standard* only = nullptr;
  for (const Standard& standard : kStandards) {
    if (ModeOf(standard) != mode) continue;
    if (only != nullptr) return nullptr;
    only = &standard;
  }
  return only;
}

const Standard* FirstOf(Mode mode) {
  for (const Standard& standard : kStandards) {
    if (ModeOf(standard) == mode) return &standard;
  }
  return nullptr;
}

}  // namespace

const Standard* FindStandard(const std::string& name) {
  for (const Standard& standard : kStandards) {
    const std::string known = standard.name;
    if (known.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) {
      same = same && std::toupper(static_cast<unsigned char>(name[i])) == known[i];
    }
    if (same) return &standard;
  }
  return nullptr;
}

const char* StandardName(const Standard* standard) { return standard != nullptr ? standard->name : "unknown"; }

bool StandardsComparable(const Standard* a, const Standard* b) { return a == nullptr || b == nullptr || a == b; }

FrameworkTemplates::FrameworkTemplates(std::string directory) : directory_(std::move(directory)) {}

FrameworkTemplates::~FrameworkTemplates() = default;

long FrameworkTemplates::MatchedItems(const Standard& standard, const DataItem& dataset_root) {
  size_t slot = 0;
  while (slot < kStandardCount && &kStandards[slot] != &standard) ++slot;
  if (slot == kStandardCount) return 0;  // not an entry of the table
  if (!tried_[slot]) {
    tried_[slot] = true;
    auto root = std::make_unique<RootItem>();
    // A template that cannot be read only leaves its standard out.
    if (LoadDatasetFile(directory_ + "/" + standard.template_file, root->item, standard.do254_mode).ok()) {
      loaded_[slot] = std::move(root);
    }
  }
  return loaded_[slot] ? rurirud::MatchedItems(dataset_root, loaded_[slot]->item) : 0;
}

StandardDetection DetectStandard(const DataItem& root, const ApplicabilityMarkings& markings,
                                 FrameworkTemplates* templates) {
  const Mode by_markings = ModeOfMarkings(markings);
  const Mode by_identifiers = ModeOfIdentifiers(root);
  // The identifiers come first: the framework writes one per document and
  // an author keeps them for the title pages, while a single objective value
  // copied into a DO-254 dataset turns its markings into DO-178's.
  const Mode mode = FirstToldMode({by_identifiers, by_markings, ModeOfRoot(root)});
  StandardDetection found;
  if (const Standard* only = OnlyStandardLeft(root, mode)) {
    found.standard = only;
    found.basis = StandardBasis::Signals;
  } else if (const Standard* best = templates != nullptr ? BestTemplateMatch(root, mode, *templates) : nullptr) {
    found.standard = best;
    found.basis = StandardBasis::Templates;
  } else if (mode != Mode::Untold) {
    found.standard = FirstOf(mode);
    found.basis = StandardBasis::ModeOnly;
  }
  if (found.standard != nullptr) {
    found.by_markings = by_markings == ModeOf(*found.standard);
    found.by_identifiers = by_identifiers == ModeOf(*found.standard);
  }
  return found;
}

bool ModeToldByDataset(const StandardDetection& detection) {
  return detection.standard != nullptr && (detection.by_identifiers || detection.by_markings);
}

std::string WhatToldStandard(const StandardDetection& detection) {
  if (detection.by_identifiers && detection.by_markings) return "its identifier items and applicability markings";
  return detection.by_identifiers ? "its identifier items" : "its applicability markings";
}

}  // namespace rurirud
