// Names of items and of trace blocks, and the links between them.
#include "baseline/trace_impact.h"

#include <string.h>

#include <algorithm>
#include <map>
#include <utility>

namespace rurirud {

namespace {

// Finds trace links by name and merges them over two baselines. Small scanners pull labels and
// traced names out of an item as views into its text or title. TraceIndex runs them over one
// baseline and maps each wanted name to the items that carry or trace it. ImpactOf then scans the
// changed item itself on both sides, looks its names up in that side's index and joins the results
// through the item matching. Both indexes must therefore be built before ImpactOf is called.
constexpr int kRequirements = 8;
constexpr int kDesign = 9;
constexpr int kVerification = 10;

// The lookups return references, so a miss needs an empty list that outlives the call.
const std::vector<int> kNoItems;

// Takes off one pair of brackets: "[SR1]" gives "SR1" and "[]" gives an empty name, which
// AddUnique later drops.
std::string_view WithoutBrackets(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  return name;
}

bool IsLabelCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// An identifier such as TC-001 or HT-01: letters, digits and joiners, with
// at least one letter and one digit.
bool LooksLikeIdentifier(std::string_view word) {
  bool letter = false;
  bool digit = false;
  for (char c : word) {
    if (!IsLabelCharacter(c)) return false;
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '-' && c != '_' && c != '.') {
      letter = true;
    }
  }
  return letter && digit;
}

// Every trace block of a text ("<trace>" ... "</trace>").
std::vector<std::string_view> TraceBlocks(std::string_view text) {
  std::vector<std::string_view> blocks;
  size_t from = 0;
  while (true) {
    const size_t open = text.find("<trace>", from);
    if (open == std::string_view::npos) break;
    // An opening tag without a closing one ends the scan, and its text yields no names. The 7 and
    // 8 are the lengths of the two tags.
    const size_t close = text.find("</trace>", open + 7);
    if (close == std::string_view::npos) break;
    blocks.push_back(text.substr(open + 7, close - open - 7));
    from = close + 8;
  }
  return blocks;
}

// Keeps the order of first appearance, which carries through to the order of the impact lists.
void AddUnique(std::vector<std::string>& names, std::string name) {
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

// Visits names as they come, repeats included; the visitor has to deal with duplicates.
template <typename Visit>
void ForEachTraceName(std::string_view trace, Visit visit) {
  size_t start = 0;
  auto separator = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (start < trace.size()) {
    while (start < trace.size() && separator(trace[start])) ++start;
    size_t end = start;
    while (end < trace.size() && !separator(trace[end])) ++end;
    if (end > start) visit(WithoutBrackets(trace.substr(start, end - start)));
    start = end;
  }
}

bool HasTraceBlock(std::string_view text) { return ::memmem(text.data(), text.size(), "<trace>", 7) != nullptr; }

template <typename Visit>
void ForEachTracedName(std::string_view text, Visit visit) {
  if (!HasTraceBlock(text)) return;
  for (std::string_view block : TraceBlocks(text)) ForEachTraceName(block, visit);
}

// Labels stand at the start of a line, after spaces or tabs at most; the
// scan goes from one "[" to the next, which are rare in texts.
template <typename Visit>
void ForEachLabel(const DataItem& item, Visit visit) {
  const std::string_view text = item.text;
  size_t at = text.find('[');
  while (at != std::string_view::npos) {
    size_t before = at;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
    // Only spaces or tabs may stand between the line start and the bracket, so "see [SR1]" in
    // running text is no label.
    if (before == 0 || text[before - 1] == '\n') {
      size_t end = at + 1;
      while (end < text.size() && IsLabelCharacter(text[end])) ++end;
      // For "[SR1]" at position 0, end stops at 4 and the label is the 3 characters from position
      // 1. Empty brackets, or a character outside the label set as in "[a b]", give nothing.
      if (end < text.size() && text[end] == ']' && end > at + 1) visit(text.substr(at + 1, end - at - 1));
    }
    at = text.find('[', at + 1);
  }
  const std::string_view title = item.title;
  // Without a space, find gives npos and the whole title is the first word.
  const std::string_view first_word = title.substr(0, title.find(' '));
  if (LooksLikeIdentifier(first_word)) visit(first_word);
}

// Looking at the last entry is enough because the constructor adds indexes in ascending order, so
// repeats of one item are neighbours in its list.
void AddUniqueItem(std::vector<int>& items, int i) {
  if (items.empty() || items.back() != i) items.push_back(i);
}

}  // namespace

std::vector<std::string> TraceNames(std::string_view trace) {
  std::vector<std::string> names;
  ForEachTraceName(trace, [&names](std::string_view name) { AddUnique(names, std::string(name)); });
  return names;
}

std::vector<std::string> TracedNames(std::string_view text) {
  std::vector<std::string> names;
  ForEachTracedName(text, [&names](std::string_view name) { AddUnique(names, std::string(name)); });
  return names;
}

std::vector<std::string> ItemLabels(const DataItem& item) {
  std::vector<std::string> labels;
  ForEachLabel(item, [&labels](std::string_view label) { AddUnique(labels, std::string(label)); });
  return labels;
}

TraceIndex::TraceIndex(const Baseline& baseline, const std::unordered_set<std::string_view>& names) {
  if (names.empty()) return;
  // Starts at 1, so index 0 never appears in a lookup's result.
  for (size_t i = 1; i < baseline.items.size(); ++i) {
    const DataItem& item = *baseline.items[i];
    // Generation reads trace blocks only in traceable items.
    if (item.type.compare(0, 3, "TBD") != 0) continue;
    const int index = static_cast<int>(i);
    ForEachLabel(item, [&](std::string_view label) {
      auto wanted = names.find(label);
      // The key is the view from `names`, not the one into the item, and its characters are not
      // copied: the storage behind `names` must outlive the index.
      if (wanted != names.end()) AddUniqueItem(by_label_[*wanted], index);
    });
    ForEachTracedName(item.text, [&](std::string_view name) {
      auto wanted = names.find(name);
      if (wanted != names.end()) AddUniqueItem(by_trace_[*wanted], index);
    });
  }
}

const std::vector<int>& TraceIndex::ItemsLabelled(std::string_view name) const {
  auto found = by_label_.find(name);
  return found == by_label_.end() ? kNoItems : found->second;
}

const std::vector<int>& TraceIndex::ItemsTracing(std::string_view name) const {
  auto found = by_trace_.find(name);
  return found == by_trace_.end() ? kNoItems : found->second;
}

bool TraceReviewed(const DataItem& item) {
  if (item.type.compare(0, 3, "TBD") != 0) return false;
  // An opening tag alone is enough here, even where TraceBlocks would find no closed block.
  return item.documents[kRequirements] || item.documents[kDesign] || item.documents[kVerification] ||
         item.text.find("<trace>") != std::string::npos;
}

TraceImpact ImpactOf(int new_item, int old_item, const Baseline& old_baseline, const Baseline& new_baseline,
                     const TraceIndex& old_index, const TraceIndex& new_index, const ItemMatch& match) {
  TraceImpact impact;
  impact.new_item = new_item;
  impact.old_item = old_item;
  // Parties keyed by the item (its new index, else its old one) and the
  // name, so that a link present in both baselines is listed once.
  using Key = std::pair<long, std::string>;
  // The maps hold positions rather than pointers, since the party lists may reallocate as they
  // grow.
  std::map<Key, size_t> names_at;
  std::map<Key, size_t> named_by_at;
  auto note = [](std::vector<TraceParty>& parties, std::map<Key, size_t>& at, int n, int o, const std::string& name,
                 bool old_side) {
    // Old-only items get negative ids so that they cannot collide with new indexes: old item 5
    // becomes -6. A name without an item gets one large id of its own. Old item 5 matched to new
    // item 7 has id 7 from both sides, so its two sightings share one entry.
    const long id = n >= 0 ? n : (o >= 0 ? -1L - o : 0x7fffffffL);
    auto inserted = at.emplace(Key{id, name}, parties.size());
    if (inserted.second) parties.push_back(TraceParty{n, o, name, false, false});
    TraceParty& party = parties[inserted.first->second];
    (old_side ? party.in_old : party.in_new) = true;
  };
  auto side = [&](const Baseline& baseline, const TraceIndex& index, int self, bool old_side) {
    if (self < 0) return;
    const DataItem& item = *baseline.items[self];
    auto both = [&](int i, int& n, int& o) {
      n = old_side ? match.new_of_old[i] : i;
      o = old_side ? i : match.old_of_new[i];
    };
    for (const std::string& name : TracedNames(item.text)) {
      const std::vector<int>& items = index.ItemsLabelled(name);
      // No item carries the name, so the party has only the name. A name that was left out when
      // the index was built would look the same.
      if (items.empty()) note(impact.names, names_at, -1, -1, name, old_side);
      for (int i : items) {
        // An item that traces its own label is not listed as its own party.
        if (i == self) continue;
        int n, o;
        both(i, n, o);
        note(impact.names, names_at, n, o, name, old_side);
      }
    }
    for (const std::string& label : ItemLabels(item)) {
      for (int i : index.ItemsTracing(label)) {
        if (i == self) continue;
        int n, o;
        both(i, n, o);
        note(impact.named_by, named_by_at, n, o, label, old_side);
      }
    }
  };
  // The old side runs first, so links found only in the new baseline come after the old ones. Each
  // side sets just its own flag, which is how a reader tells kept, dropped and added links apart.
  side(old_baseline, old_index, old_item, true);
  side(new_baseline, new_index, new_item, false);
  return impact;
}

}  // namespace rurirud
