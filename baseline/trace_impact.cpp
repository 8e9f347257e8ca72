// Names of items and of trace blocks, and the links between them.
#include "baseline/trace_impact.h"

#include <algorithm>
#include <map>
#include <utility>

namespace rurirud {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;
constexpr int kVerification = 10;

const std::vector<std::string> kNoNames;
const std::vector<int> kNoItems;

std::string WithoutBrackets(std::string_view name) {
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  return std::string(name);
}

bool IsLabelCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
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
    const size_t close = text.find("</trace>", open + 7);
    if (close == std::string_view::npos) break;
    blocks.push_back(text.substr(open + 7, close - open - 7));
    from = close + 8;
  }
  return blocks;
}

void AddUnique(std::vector<std::string>& names, std::string name) {
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> TraceNames(std::string_view trace) {
  std::vector<std::string> names;
  size_t start = 0;
  auto separator = [](char c) { return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (start < trace.size()) {
    while (start < trace.size() && separator(trace[start])) ++start;
    size_t end = start;
    while (end < trace.size() && !separator(trace[end])) ++end;
    if (end > start) AddUnique(names, WithoutBrackets(trace.substr(start, end - start)));
    start = end;
  }
  return names;
}

std::vector<std::string> ItemLabels(const DataItem& item) {
  std::vector<std::string> labels;
  const std::string_view text = item.text;
  size_t line = 0;
  while (line < text.size()) {
    size_t at = line;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at < text.size() && text[at] == '[') {
      size_t end = at + 1;
      while (end < text.size() && IsLabelCharacter(text[end])) ++end;
      if (end < text.size() && text[end] == ']' && end > at + 1) AddUnique(labels, std::string(text.substr(at + 1, end - at - 1)));
    }
    const size_t next = text.find('\n', at);
    if (next == std::string_view::npos) break;
    line = next + 1;
  }
  const std::string_view title = item.title;
  const std::string_view first_word = title.substr(0, title.find(' '));
  if (LooksLikeIdentifier(first_word)) AddUnique(labels, std::string(first_word));
  return labels;
}

TraceIndex::TraceIndex(const Baseline& baseline)
    : labels_(baseline.items.size()), traces_(baseline.items.size()) {
  for (size_t i = 1; i < baseline.items.size(); ++i) {
    const DataItem& item = *baseline.items[i];
    labels_[i] = ItemLabels(item);
    for (const std::string& label : labels_[i]) by_label_[label].push_back(static_cast<int>(i));
    if (item.text.find("<trace>") == std::string::npos) continue;
    for (std::string_view block : TraceBlocks(item.text)) {
      for (std::string& name : TraceNames(block)) AddUnique(traces_[i], std::move(name));
    }
    for (const std::string& name : traces_[i]) by_trace_[name].push_back(static_cast<int>(i));
  }
}

const std::vector<std::string>& TraceIndex::LabelsOf(int i) const { return i >= 0 ? labels_[i] : kNoNames; }
const std::vector<std::string>& TraceIndex::TracesOf(int i) const { return i >= 0 ? traces_[i] : kNoNames; }

const std::vector<int>& TraceIndex::ItemsLabelled(const std::string& name) const {
  auto found = by_label_.find(name);
  return found == by_label_.end() ? kNoItems : found->second;
}

const std::vector<int>& TraceIndex::ItemsTracing(const std::string& name) const {
  auto found = by_trace_.find(name);
  return found == by_trace_.end() ? kNoItems : found->second;
}

bool TraceReviewed(const DataItem& item) {
  if (item.type.compare(0, 3, "TBD") != 0) return false;
  return item.documents[kRequirements] || item.documents[kDesign] || item.documents[kVerification] ||
         item.text.find("<trace>") != std::string::npos;
}

TraceImpact ImpactOf(int new_item, int old_item, const TraceIndex& old_index, const TraceIndex& new_index,
                     const ItemMatch& match) {
  TraceImpact impact;
  impact.new_item = new_item;
  impact.old_item = old_item;
  // Parties keyed by the item (its new index, else its old one) and the
  // name, so that a link present in both baselines is listed once.
  using Key = std::pair<long, std::string>;
  std::map<Key, size_t> names_at;
  std::map<Key, size_t> named_by_at;
  auto note = [](std::vector<TraceParty>& parties, std::map<Key, size_t>& at, int n, int o, const std::string& name,
                 bool old_side) {
    const long id = n >= 0 ? n : (o >= 0 ? -1L - o : 0x7fffffffL);
    auto inserted = at.emplace(Key{id, name}, parties.size());
    if (inserted.second) parties.push_back(TraceParty{n, o, name, false, false});
    TraceParty& party = parties[inserted.first->second];
    (old_side ? party.in_old : party.in_new) = true;
  };
  auto side = [&](const TraceIndex& index, int self, bool old_side) {
    if (self < 0) return;
    auto both = [&](int i, int& n, int& o) {
      n = old_side ? match.new_of_old[i] : i;
      o = old_side ? i : match.old_of_new[i];
    };
    for (const std::string& name : index.TracesOf(self)) {
      const std::vector<int>& items = index.ItemsLabelled(name);
      if (items.empty()) note(impact.names, names_at, -1, -1, name, old_side);
      for (int i : items) {
        if (i == self) continue;
        int n, o;
        both(i, n, o);
        note(impact.names, names_at, n, o, name, old_side);
      }
    }
    for (const std::string& label : index.LabelsOf(self)) {
      for (int i : index.ItemsTracing(label)) {
        if (i == self) continue;
        int n, o;
        both(i, n, o);
        note(impact.named_by, named_by_at, n, o, label, old_side);
      }
    }
  };
  side(old_index, old_item, true);
  side(new_index, new_item, false);
  return impact;
}

}  // namespace rurirud
