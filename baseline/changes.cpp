// Section changes per document, from the matched items of two baselines.
#include "baseline/changes.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <tuple>
#include <unordered_set>

#include "docgen/document_set.h"
#include "interfaces/settings.h"

namespace rurirud {

namespace {

// Indexed by the value of ChangeKind, so the order here must follow the enumerators.
constexpr const char* kKindNames[kChangeKindCount] = {"added",    "removed", "moved",     "renumbered",
                                                      "retitled", "text",    "documents", "applicability"};

// One bit per kind, so that a single uint32_t can hold several kinds for one section.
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

// No copy is made: the item has to outlive the view.
std::string_view NumberIn(const DataItem& item, int document) {
  return document == kNoDocument ? std::string_view() : std::string_view(item.section_numbers[document]);
}

// Bit j set: the item is in document j; bit kNoDocument: in none. Kept
// apart from the items, so that each document's pass reads a small array.
uint16_t DocumentMask(const DataItem& item) {
  // The result is never 0: an item without documents gets bit kNoDocument instead, so every item
  // belongs to at least one pass.
  uint16_t mask = 0;
  for (int j = 0; j < kDocumentCount; ++j) {
    if (item.documents[j]) mask = static_cast<uint16_t>(mask | (1u << j));
  }
  return mask != 0 ? mask : static_cast<uint16_t>(1u << kNoDocument);
}

// A section of a document's list: an item of the new baseline, or one of
// the old that is gone, which stands right after the item that preceded it
// in the old baseline.
struct Entry {
  int anchor;  // new item it stands at or after
  int after;   // 0 for items of the new baseline, 1 + old index for removed ones
  // -1 when the item is gone; old_item is -1 when nothing old matches.
  int new_item;
  int old_item;
  uint32_t kinds;
};

// Turns matched items into change lists. The constructor compares each matched pair once and needs
// out.match and out.standard filled in; Document(j) then picks from those results what document j
// shows and appends it to out.documents; Impact() reads that list, so it comes last. Both
// baselines and the Comparison are held by reference and must outlive this.
class Comparer {
 public:
  Comparer(const Baseline& old_b, const Baseline& new_b, Comparison& out) : old_(old_b), new_(new_b), out_(out) {
    settings_.do254_mode = out.standard != nullptr && out.standard->do254_mode;
    // For every old item, the new item that its nearest matched
    // predecessor (itself, if matched) became.
    anchor_of_old_.resize(old_b.items.size());
    // Old items ahead of the first match are anchored at the root. With new_of_old {0, 3, -1, -1,
    // 5} the anchors become 0, 3, 3, 3, 5, so both removed items stand right after new item 3.
    int last = 0;
    for (size_t o = 0; o < old_b.items.size(); ++o) {
      if (out.match.new_of_old[o] >= 0) last = out.match.new_of_old[o];
      anchor_of_old_[o] = last;
    }
    // What changed in each matched item, whatever document shows it: one
    // visit to each item.
    item_kinds_.assign(new_b.items.size(), 0);
    renumbered_.assign(new_b.items.size(), 0);
    new_masks_.assign(new_b.items.size(), 0);
    old_masks_.assign(old_b.items.size(), 0);
    // Only unmatched old items here; the masks of matched ones are filled in below, while their
    // partner is at hand.
    for (size_t o = 1; o < old_b.items.size(); ++o) {
      if (out.match.new_of_old[o] < 0) old_masks_[o] = DocumentMask(*old_b.items[o]);
    }
    for (size_t n = 1; n < new_b.items.size(); ++n) {
      const DataItem& b = *new_b.items[n];
      new_masks_[n] = DocumentMask(b);
      const int o = out.match.old_of_new[n];
      // An item without a partner keeps kinds 0: Document() reports it as added from its mask
      // alone.
      if (o < 0) continue;
      const DataItem& a = *old_b.items[o];
      old_masks_[o] = DocumentMask(a);
      uint32_t kinds = 0;
      if (out.match.moved[n]) kinds |= Bit(ChangeKind::Moved);
      // Where the matcher says "same", the title and text comparisons are skipped, so it may say
      // so only when both are equal.
      if (!out.match.same[n]) {
        if (a.title != b.title) kinds |= Bit(ChangeKind::Retitled);
        if (a.text != b.text) kinds |= Bit(ChangeKind::Text);
      }
      if (a.documents != b.documents) kinds |= Bit(ChangeKind::Documents);
      if (a.applicability != b.applicability) kinds |= Bit(ChangeKind::Applicability);
      item_kinds_[n] = kinds;
      // Documents in which it kept its place but not its number, for all
      // documents at once while the item is at hand.
      uint16_t renumbered = 0;
      for (int j = 0; j < kDocumentCount; ++j) {
        if (a.documents[j] && b.documents[j] && a.section_numbers[j] != b.section_numbers[j]) {
          renumbered = static_cast<uint16_t>(renumbered | (1u << j));
        }
      }
      renumbered_[n] = renumbered;
    }
    // Empty slots: TextDiffOf() fills one when a document first shows that text change.
    text_diffs_.resize(new_b.items.size());
  }

  // Merges two ordered lists, the new items and the removed ones, into the changes of document j.
  // A document without changes gets no entry in out_.documents.
  void Document(int j) {
    // Removed items first, in the order in which they take their places.
    removed_.clear();
    for (size_t o = 1; o < old_.items.size(); ++o) {
      // A matched item that merely left document j is not collected here; the loop over the new
      // items reports it, at its new place.
      if (out_.match.new_of_old[o] >= 0 || !((old_masks_[o] >> j) & 1u)) continue;
      removed_.push_back(
          Entry{anchor_of_old_[o], 1 + static_cast<int>(o), -1, static_cast<int>(o), Bit(ChangeKind::Removed)});
    }
    // Anchors can step back where items moved: if old item 1 became 5 and old item 3 became 2, the
    // removed items 2 and 4 have anchors 5 and 2, and item 4 goes first. Equal anchors keep the
    // old order.
    std::sort(removed_.begin(), removed_.end(),
              [](const Entry& x, const Entry& y) { return std::tie(x.anchor, x.after) < std::tie(y.anchor, y.after); });
    DocumentChanges document;
    document.document = j;
    size_t next_removed = 0;
    auto flush_removed_up_to = [&](int anchor) {
      while (next_removed < removed_.size() && removed_[next_removed].anchor < anchor) {
        Add(document, removed_[next_removed++], j);
      }
    };
    for (size_t n = 1; n < new_.items.size(); ++n) {
      // This matters at n = 1, for removed items anchored at the root; later rounds find
      // everything before n already written.
      flush_removed_up_to(static_cast<int>(n));
      const int o = out_.match.old_of_new[n];
      const bool in_new = (new_masks_[n] >> j) & 1u;
      const bool in_old = o >= 0 && ((old_masks_[o] >> j) & 1u);
      // Leaving the items in no document is joining a document, told there.
      if ((!in_new && !in_old) || (j == kNoDocument && o >= 0 && in_new != in_old)) {
        flush_removed_up_to(static_cast<int>(n) + 1);
        continue;
      }
      // An item that joined or left document j is only added or removed there, even if its text
      // changed as well. Its other kinds show in the documents that hold it on both sides.
      uint32_t kinds;
      if (in_new && !in_old) {
        kinds = Bit(ChangeKind::Added);
      } else if (!in_new) {
        kinds = Bit(ChangeKind::Removed);
      } else {
        kinds = item_kinds_[n];
        // A moved section is expected to get another number, so it is not reported as renumbered
        // too.
        if (!(kinds & Bit(ChangeKind::Moved)) && ((renumbered_[n] >> j) & 1u)) kinds |= Bit(ChangeKind::Renumbered);
      }
      if (kinds != 0) Add(document, Entry{static_cast<int>(n), 0, static_cast<int>(n), o, kinds}, j);
      flush_removed_up_to(static_cast<int>(n) + 1);
    }
    // Needed when the new baseline has nothing but its root: the loop above never runs, and the
    // removed items still wait at anchor 0.
    flush_removed_up_to(INT32_MAX);
    if (document.changes.empty() && document.renumbered.empty()) return;
    // A run holds only sections that are in document j on both sides, so all four item indexes are
    // valid here.
    for (RenumberedRun& run : document.renumbered) {
      run.first = NumberIn(*new_.items[run.first_item], j);
      run.last = NumberIn(*new_.items[run.last_item], j);
      run.old_first = NumberIn(*old_.items[run.first_old_item], j);
      run.old_last = NumberIn(*old_.items[run.last_old_item], j);
    }
    if (j == kNoDocument) {
      document.code = "-";
      document.title = "Items in no document (the front matter among them)";
    } else {
      const DocumentNames names = DocumentNamesFor(j, settings_);
      document.code = names.code;
      document.title = names.title;
    }
    out_.documents.push_back(std::move(document));
  }

  // Every changed requirement, design or test item, once, in the order in
  // which the report first shows it.
  void Impact() {
    std::unordered_set<long> seen;
    std::vector<std::pair<int, int>> items;
    // Sections that were only renumbered are kept in document.renumbered, not in changes, and so
    // have no impact.
    for (const DocumentChanges& document : out_.documents) {
      for (const SectionChange& change : document.changes) {
        const DataItem* b = change.new_item >= 0 ? new_.items[change.new_item] : nullptr;
        const DataItem* a = change.old_item >= 0 ? old_.items[change.old_item] : nullptr;
        // One side is enough, so an item that changed into or out of a reviewed kind still counts.
        if (!(b != nullptr && TraceReviewed(*b)) && !(a != nullptr && TraceReviewed(*a))) continue;
        // Removed items get negative ids, so that they cannot collide with new ones: old item 4
        // becomes -5, while new item 4 stays 4.
        const long id = change.new_item >= 0 ? change.new_item : -1L - change.old_item;
        if (seen.insert(id).second) items.emplace_back(change.new_item, change.old_item);
      }
    }
    if (items.empty()) return;
    const TraceLinks links(old_, new_, out_.match, items);
    for (const auto& item : items) out_.impact.push_back(links.ImpactOf(item.first, item.second));
  }

 private:
  // Files one entry under document j. Each kind is counted separately: a section both moved and
  // retitled raises two counts but gives one change.
  void Add(DocumentChanges& document, const Entry& entry, int j) {
    for (int k = 0; k < kChangeKindCount; ++k) {
      if ((entry.kinds >> k) & 1u) ++document.counts[k];
    }
    // Only a section with no other change goes into a run; one that is renumbered and has new text
    // is listed as a change of its own.
    if (entry.kinds == Bit(ChangeKind::Renumbered)) {
      // The numbers of a run are read when the document is done.
      const bool continues = !document.renumbered.empty() &&
                             document.renumbered.back().before == document.changes.size() &&
                             document.renumbered.back().last_old_item < entry.old_item;
      // A run ends when another change has been listed since, or when the old order steps back.
      // With last_old_item 7, old item 9 extends the run and old item 5 starts a new one.
      // Unchanged sections in between do not end it.
      if (continues) {
        RenumberedRun& run = document.renumbered.back();
        ++run.count;
        run.last_item = entry.new_item;
        run.last_old_item = entry.old_item;
      } else {
        RenumberedRun run;
        // The run stands ahead of the change that will get this index, which keeps its place among
        // the listed changes.
        run.before = document.changes.size();
        run.count = 1;
        run.first_item = run.last_item = entry.new_item;
        run.first_old_item = run.last_old_item = entry.old_item;
        document.renumbered.push_back(run);
      }
      return;
    }
    const DataItem* b = entry.new_item >= 0 ? new_.items[entry.new_item] : nullptr;
    const DataItem* a = entry.old_item >= 0 ? old_.items[entry.old_item] : nullptr;
    SectionChange change;
    change.new_item = entry.new_item;
    change.old_item = entry.old_item;
    change.kinds = entry.kinds;
    // Each number is set only for a side that is in the document: an added section may have an old
    // partner that was never numbered here.
    if (b != nullptr && InDocument(*b, j)) change.section = NumberIn(*b, j);
    if (a != nullptr && InDocument(*a, j)) change.old_section = NumberIn(*a, j);
    if (a != nullptr && b != nullptr && change.Has(ChangeKind::Documents)) {
      for (int d = 0; d < kDocumentCount; ++d) {
        if (b->documents[d] && !a->documents[d]) change.documents_gained.push_back(d);
        if (!b->documents[d] && a->documents[d]) change.documents_lost.push_back(d);
      }
    }
    if (change.Has(ChangeKind::Text)) change.text_diff = TextDiffOf(entry.new_item);
    document.changes.push_back(std::move(change));
  }

  // The diff is computed once and shared by every document that shows item n. It needs a matched
  // n, which holds because the Text bit is set only for matched items.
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
  // Per old item: the new item after which it stands if removed.
  std::vector<int> anchor_of_old_;
  // Per new item: the kinds that hold in whichever document shows it; Renumbered depends on the
  // document and is kept apart.
  std::vector<uint32_t> item_kinds_;
  std::vector<std::shared_ptr<const std::vector<DiffLine>>> text_diffs_;
  // Refilled by each call of Document().
  std::vector<Entry> removed_;
  std::vector<uint16_t> renumbered_;  // per new item: bit j, its number in document j changed
  std::vector<uint16_t> new_masks_;   // per item: bit j for document j, bit 14 for none
  std::vector<uint16_t> old_masks_;
};

}  // namespace

const char* ChangeKindName(ChangeKind kind) { return kKindNames[static_cast<int>(kind)]; }

// The standard and the match must be set before the Comparer is built, as its constructor reads
// both. The result points into the two baselines, so they must outlive it.
Comparison Compare(const Baseline& old_baseline, const Baseline& new_baseline, const CompareOptions& options) {
  Comparison out;
  out.old_baseline = &old_baseline;
  out.new_baseline = &new_baseline;
  // The new baseline's standard wins; the old one's serves only when the new one's is unknown, and
  // both may be null.
  out.standard = new_baseline.standard != nullptr ? new_baseline.standard : old_baseline.standard;
  out.match = MatchItems(old_baseline, new_baseline);
  Comparer comparer(old_baseline, new_baseline, out);
  if (options.documents.empty()) {
    // Runs one past the real documents, to take in the items that are in none.
    for (int j = 0; j <= kNoDocument; ++j) comparer.Document(j);
  } else {
    // Walking the documents rather than the options gives document order, takes a repeated choice
    // once and ignores indexes out of range. Items in no document are left out of a chosen set.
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
  // The cast keeps bytes above 127 from reaching toupper() as negative values, for which it is
  // undefined.
  for (char c : code) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int j = 0; j < kDocumentCount; ++j) {
    const DocumentKind& kind = kDocumentKinds[j];
    if (upper == kind.file_attribute || upper == kind.do178b_code || upper == kind.do254_code) return j;
  }
  return -1;
}

// Two characters, objective then control category, with '?' for a value above 2. The category
// letters run backwards: objective 1 with category 2 gives "Y1", and with category 1 "Y2".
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

int ItemPlaceDocument(const DataItem& item) {
  // The first document in this order that numbers the item wins: one numbered in documents 0 and 9
  // is placed in 9.
  static const int kOrder[kDocumentCount] = {8, 9, 10, 13, 0, 1, 2, 3, 4, 5, 6, 7, 11, 12};
  for (int j : kOrder) {
    if (!item.section_numbers[j].empty()) return j;
  }
  return -1;
}

std::string ItemPlace(const DataItem& item, bool do254) {
  const int j = ItemPlaceDocument(item);
  // An item that no document numbers has no place to name, and gives an empty string.
  if (j < 0) return std::string();
  return std::string(do254 ? kDocumentKinds[j].do254_code : kDocumentKinds[j].do178b_code) + " " +
         item.section_numbers[j];
}

}  // namespace rurirud
