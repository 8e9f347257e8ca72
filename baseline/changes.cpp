// Section changes per document, from the matched items of two baselines.
#include "baseline/changes.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <unordered_set>

#include "interfaces/settings.h"
#include "docgen/document_set.h"

namespace rurirud {

namespace {

constexpr const char* kKindNames[kChangeKindCount] = {"added",   "removed", "moved",     "renumbered",
                                                     "retitled", "text",    "documents", "applicability"};

uint32_t Bit(ChangeKind kind) { return 1u << static_cast<int>(kind); }

bool InNoDocument(const DataItem& item) {
  for (int flag : item.documents) {
    if (flag) return false;
  }
  return true;
}

bool InDocument(const DataItem& item, int document) {
  return document == kNoDocument ? InNoDocument(item) : item.documents[document] != 0;
}

const std::string& NumberIn(const DataItem& item, int document) {
  static const std::string kNone;
  return document == kNoDocument ? kNone : item.section_numbers[document];
}

// One entry of a document's list, with where it sorts: the position in
// the new baseline, and removed items right after the item that preceded
// them in the old one.
struct Placed {
  int anchor;
  int after;  // 0 for items of the new baseline, 1 + old index for removed ones
  SectionChange change;
};

class Comparer {
 public:
  Comparer(const Baseline& old_b, const Baseline& new_b, Comparison& out) : old_(old_b), new_(new_b), out_(out) {
    settings_.do254_mode = out.standard == Standard::Do254;
    // For every old item, the new item that its nearest matched
    // predecessor (itself, if matched) became.
    anchor_of_old_.resize(old_b.items.size());
    int last = 0;
    for (size_t o = 0; o < old_b.items.size(); ++o) {
      if (out.match.new_of_old[o] >= 0) last = out.match.new_of_old[o];
      anchor_of_old_[o] = last;
    }
    // What changed in each matched item, whatever document shows it.
    item_kinds_.assign(new_b.items.size(), 0);
    for (size_t n = 1; n < new_b.items.size(); ++n) {
      const int o = out.match.old_of_new[n];
      if (o < 0) continue;
      const DataItem& a = *old_b.items[o];
      const DataItem& b = *new_b.items[n];
      uint32_t kinds = 0;
      if (out.match.moved[n]) kinds |= Bit(ChangeKind::Moved);
      if (a.title != b.title) kinds |= Bit(ChangeKind::Retitled);
      if (a.text != b.text) kinds |= Bit(ChangeKind::Text);
      if (a.documents != b.documents) kinds |= Bit(ChangeKind::Documents);
      if (a.applicability != b.applicability) kinds |= Bit(ChangeKind::Applicability);
      item_kinds_[n] = kinds;
    }
    text_diffs_.resize(new_b.items.size());
  }

  void Document(int j) {
    std::vector<Placed> placed;
    for (size_t n = 1; n < new_.items.size(); ++n) {
      const DataItem& b = *new_.items[n];
      const int o = out_.match.old_of_new[n];
      const DataItem* a = o >= 0 ? old_.items[o] : nullptr;
      const bool in_new = InDocument(b, j);
      const bool in_old = a != nullptr && InDocument(*a, j);
      if (!in_new && !in_old) continue;
      // Leaving the items in no document is joining a document, told there.
      if (j == kNoDocument && a != nullptr && in_new != in_old) continue;
      SectionChange change;
      change.new_item = static_cast<int>(n);
      change.old_item = o;
      if (in_new) change.section = NumberIn(b, j);
      if (in_old) change.old_section = NumberIn(*a, j);
      if (in_new && !in_old) {
        change.kinds = Bit(ChangeKind::Added);
      } else if (!in_new) {
        change.kinds = Bit(ChangeKind::Removed);
      } else {
        change.kinds = item_kinds_[n];
        if (!change.Has(ChangeKind::Moved) && change.section != change.old_section) {
          change.kinds |= Bit(ChangeKind::Renumbered);
        }
        if (change.Has(ChangeKind::Documents)) {
          for (int d = 0; d < kDocumentCount; ++d) {
            if (b.documents[d] && !a->documents[d]) change.documents_gained.push_back(d);
            if (!b.documents[d] && a->documents[d]) change.documents_lost.push_back(d);
          }
        }
        if (change.Has(ChangeKind::Text)) change.text_diff = TextDiffOf(static_cast<int>(n));
      }
      if (change.kinds == 0) continue;
      placed.push_back(Placed{static_cast<int>(n), 0, std::move(change)});
    }
    for (size_t o = 1; o < old_.items.size(); ++o) {
      if (out_.match.new_of_old[o] >= 0 || !InDocument(*old_.items[o], j)) continue;
      SectionChange change;
      change.old_item = static_cast<int>(o);
      change.old_section = NumberIn(*old_.items[o], j);
      change.kinds = Bit(ChangeKind::Removed);
      placed.push_back(Placed{anchor_of_old_[o], 1 + static_cast<int>(o), std::move(change)});
    }
    if (placed.empty()) return;
    std::sort(placed.begin(), placed.end(),
              [](const Placed& x, const Placed& y) { return std::tie(x.anchor, x.after) < std::tie(y.anchor, y.after); });
    DocumentChanges document;
    document.document = j;
    if (j == kNoDocument) {
      document.code = "-";
      document.title = "Items in no document (the front matter among them)";
    } else {
      const DocumentNames names = DocumentNamesFor(j, settings_);
      document.code = names.code;
      document.title = names.title;
    }
    for (Placed& p : placed) {
      for (int k = 0; k < kChangeKindCount; ++k) {
        if (p.change.Has(static_cast<ChangeKind>(k))) ++document.counts[k];
      }
      document.changes.push_back(std::move(p.change));
    }
    out_.documents.push_back(std::move(document));
  }

  // Every changed requirement, design or test item, once, in the order in
  // which the report first shows it.
  void Impact() {
    std::unordered_set<long> seen;
    std::vector<std::pair<int, int>> items;
    for (const DocumentChanges& document : out_.documents) {
      for (const SectionChange& change : document.changes) {
        if (change.kinds == Bit(ChangeKind::Renumbered)) continue;
        const DataItem* b = change.new_item >= 0 ? new_.items[change.new_item] : nullptr;
        const DataItem* a = change.old_item >= 0 ? old_.items[change.old_item] : nullptr;
        if (!(b != nullptr && TraceReviewed(*b)) && !(a != nullptr && TraceReviewed(*a))) continue;
        const long id = change.new_item >= 0 ? change.new_item : -1L - change.old_item;
        if (seen.insert(id).second) items.emplace_back(change.new_item, change.old_item);
      }
    }
    if (items.empty()) return;
    const TraceIndex old_index(old_);
    const TraceIndex new_index(new_);
    for (const auto& item : items) {
      out_.impact.push_back(ImpactOf(item.first, item.second, old_index, new_index, out_.match));
    }
  }

 private:
  std::shared_ptr<const std::vector<DiffLine>> TextDiffOf(int n) {
    if (!text_diffs_[n]) {
      text_diffs_[n] = std::make_shared<const std::vector<DiffLine>>(
          DiffText(old_.items[out_.match.old_of_new[n]]->text, new_.items[n]->text));
    }
    return text_diffs_[n];
  }

  const Baseline& old_;
  const Baseline& new_;
  Comparison& out_;
  AppSettings settings_;
  std::vector<int> anchor_of_old_;
  std::vector<uint32_t> item_kinds_;
  std::vector<std::shared_ptr<const std::vector<DiffLine>>> text_diffs_;
};

}  // namespace

const char* ChangeKindName(ChangeKind kind) { return kKindNames[static_cast<int>(kind)]; }

const char* ChangeKindCsvName(ChangeKind kind) {
  return kind == ChangeKind::Renumbered ? kKindNames[static_cast<int>(ChangeKind::Moved)] : ChangeKindName(kind);
}

Comparison Compare(const Baseline& old_baseline, const Baseline& new_baseline, const CompareOptions& options) {
  Comparison out;
  out.old_baseline = &old_baseline;
  out.new_baseline = &new_baseline;
  out.standard = new_baseline.standard != Standard::Unknown ? new_baseline.standard : old_baseline.standard;
  out.match = MatchItems(old_baseline, new_baseline);
  Comparer comparer(old_baseline, new_baseline, out);
  if (options.documents.empty()) {
    for (int j = 0; j <= kNoDocument; ++j) comparer.Document(j);
  } else {
    for (int j = 0; j < kDocumentCount; ++j) {
      if (std::find(options.documents.begin(), options.documents.end(), j) != options.documents.end()) {
        comparer.Document(j);
      }
    }
  }
  comparer.Impact();
  return out;
}

int DocumentIndexForCode(const std::string& code) {
  std::string upper;
  for (char c : code) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int j = 0; j < kDocumentCount; ++j) {
    const DocumentKind& kind = kDocumentKinds[j];
    if (upper == kind.file_attribute || upper == kind.do178b_code || upper == kind.do254_code) return j;
  }
  return -1;
}

std::string ApplicabilityText(uint32_t entry) {
  static const char kObjective[] = {'N', 'Y', 'I'};
  static const char kCategory[] = {'N', '2', '1'};
  const uint32_t objective = ObjectiveValue(entry);
  const uint32_t category = ControlCategory(entry);
  std::string text;
  text += objective < 3 ? kObjective[objective] : '?';
  text += category < 3 ? kCategory[category] : '?';
  return text;
}

std::string ItemPlace(const DataItem& item, bool do254) {
  static const int kOrder[kDocumentCount] = {8, 9, 10, 13, 0, 1, 2, 3, 4, 5, 6, 7, 11, 12};
  for (int j : kOrder) {
    if (item.section_numbers[j].empty()) continue;
    return std::string(do254 ? kDocumentKinds[j].do254_code : kDocumentKinds[j].do178b_code) + " " +
           item.section_numbers[j];
  }
  return std::string();
}

}  // namespace rurirud
