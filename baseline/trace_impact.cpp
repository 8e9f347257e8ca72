// Names of items and of trace blocks, and the links between them.
#include "baseline/trace_impact.h"

#include <string.h>

#include <algorithm>
#include <set>
#include <utility>

namespace rurirud {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;
constexpr int kVerification = 10;

const std::vector<int> kNoItems;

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
    const size_t close = text.find("</trace>", open + 7);
    if (close == std::string_view::npos) break;
    blocks.push_back(text.substr(open + 7, close - open - 7));
    from = close + 8;
  }
  return blocks;
}

// The names a walk gives, each once, in the order of their first showing;
// the views point into the item, which outlives the walk.
template <typename Walk>
std::vector<std::string> UniqueNames(Walk walk) {
  std::vector<std::string> names;
  std::unordered_set<std::string_view> seen;
  walk([&](std::string_view name) {
    if (!name.empty() && seen.insert(name).second) names.emplace_back(name);
  });
  return names;
}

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
    if (before == 0 || text[before - 1] == '\n') {
      size_t end = at + 1;
      while (end < text.size() && IsLabelCharacter(text[end])) ++end;
      if (end < text.size() && text[end] == ']' && end > at + 1) visit(text.substr(at + 1, end - at - 1));
    }
    at = text.find('[', at + 1);
  }
  const std::string_view title = item.title;
  const std::string_view first_word = title.substr(0, title.find(' '));
  if (LooksLikeIdentifier(first_word)) visit(first_word);
}

void AddUniqueItem(std::vector<int>& items, int i) {
  if (items.empty() || items.back() != i) items.push_back(i);
}

}  // namespace

std::vector<std::string> TraceNames(std::string_view trace) {
  return UniqueNames([trace](auto visit) { ForEachTraceName(trace, visit); });
}

std::vector<std::string> TracedNames(std::string_view text) {
  return UniqueNames([text](auto visit) { ForEachTracedName(text, visit); });
}

std::vector<std::string> ItemLabels(const DataItem& item) {
  return UniqueNames([&item](auto visit) { ForEachLabel(item, visit); });
}

TraceIndex::TraceIndex(const Baseline& baseline, const std::unordered_set<std::string_view>& names) {
  if (names.empty()) return;
  for (size_t i = 1; i < baseline.items.size(); ++i) {
    const DataItem& item = *baseline.items[i];
    // Generation reads trace blocks only in traceable items.
    if (item.type.compare(0, 3, "TBD") != 0) continue;
    const int index = static_cast<int>(i);
    ForEachLabel(item, [&](std::string_view label) {
      auto wanted = names.find(label);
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
  return item.documents[kRequirements] || item.documents[kDesign] || item.documents[kVerification] ||
         item.text.find("<trace>") != std::string::npos;
}

// One baseline's view of a changed item: the item there and the names it
// gives in the direction at hand (its traced names, or its labels).
struct TraceLinks::Side {
  const TraceIndex* index = nullptr;
  int self = -1;  // -1: the item is not in this baseline
  bool old_side = false;
  std::vector<std::string> names;
  std::unordered_set<std::string_view> given;

  Side(const TraceIndex& of, int item, bool old, std::vector<std::string> its_names)
      : index(&of), self(item), old_side(old), names(std::move(its_names)) {
    for (const std::string& name : names) given.insert(name);
  }
  Side(const Side&) = delete;  // `given` points into `names`
  Side& operator=(const Side&) = delete;
  bool Gives(std::string_view name) const { return self >= 0 && given.count(name) != 0; }
};

TraceLinks::TraceLinks(const Baseline& old_baseline, const Baseline& new_baseline, const ItemMatch& match,
                       const std::unordered_set<std::string_view>& names)
    : old_baseline_(old_baseline),
      new_baseline_(new_baseline),
      match_(match),
      old_index_(old_baseline, names),
      new_index_(new_baseline, names) {
  auto in_both = [this](const std::vector<int>& old_items, const std::vector<int>& new_items) {
    long count = 0;
    for (int o : old_items) {
      const int n = match_.new_of_old[o];
      if (n >= 0 && std::binary_search(new_items.begin(), new_items.end(), n)) ++count;
    }
    return count;
  };
  for (std::string_view name : names) {
    labelled_in_both_[name] = in_both(old_index_.ItemsLabelled(name), new_index_.ItemsLabelled(name));
    tracing_in_both_[name] = in_both(old_index_.ItemsTracing(name), new_index_.ItemsTracing(name));
  }
}

const std::vector<int>& TraceLinks::Others(Direction direction, const Side& side, std::string_view name) const {
  return direction == Direction::Names ? side.index->ItemsLabelled(name) : side.index->ItemsTracing(name);
}

long TraceLinks::InBoth(Direction direction, std::string_view name) const {
  const auto& counts = direction == Direction::Names ? labelled_in_both_ : tracing_in_both_;
  auto found = counts.find(name);
  return found == counts.end() ? 0 : found->second;
}

// Whether one side of the changed item holds the link to `party`; looked up
// in the side's sorted list rather than found by walking it.
bool TraceLinks::Links(Direction direction, const Side& side, const TraceParty& party) const {
  if (!side.Gives(party.name)) return false;
  const std::vector<int>& items = Others(direction, side, party.name);
  if (party.new_item < 0 && party.old_item < 0) return items.empty();
  const int at = side.old_side ? party.old_item : party.new_item;
  return at >= 0 && at != side.self && std::binary_search(items.begin(), items.end(), at);
}

// How many parties one name gives, both baselines together, counted from
// the sizes of its lists: the items on either side, less the matched pairs
// that stand on both, less the changed item itself, plus, for a traced
// name, the name alone when some side has no item for it.
long TraceLinks::PartiesVia(Direction direction, const Side& old_side, const Side& new_side,
                            std::string_view name) const {
  const bool in_old = old_side.Gives(name);
  const bool in_new = new_side.Gives(name);
  const std::vector<int>& old_items = in_old ? Others(direction, old_side, name) : kNoItems;
  const std::vector<int>& new_items = in_new ? Others(direction, new_side, name) : kNoItems;
  long count = static_cast<long>(old_items.size() + new_items.size());
  if (in_old && in_new) count -= InBoth(direction, name);
  const bool self = std::binary_search(old_items.begin(), old_items.end(), old_side.self) ||
                    std::binary_search(new_items.begin(), new_items.end(), new_side.self);
  const bool outside =
      direction == Direction::Names && ((in_old && old_items.empty()) || (in_new && new_items.empty()));
  return count - (self ? 1 : 0) + (outside ? 1 : 0);
}

// The first parties in the order of the old baseline's names, then the new
// one's; the walk stops when the list is full, so that a name shared by
// many items costs no more than the parties shown (each list is walked at
// most once, and skips only what it already gave).
void TraceLinks::Collect(Direction direction, const Side& old_side, const Side& new_side,
                         std::vector<TraceParty>& shown, long& left_out) const {
  std::set<std::pair<long, std::string_view>> seen;
  auto add = [&](int n, int o, std::string_view name) {
    const long id = n >= 0 ? n : (o >= 0 ? -1L - o : 0x7fffffffL);
    if (seen.emplace(id, name).second) shown.push_back(TraceParty{n, o, std::string(name), false, false});
  };
  for (const Side* side : {&old_side, &new_side}) {
    if (side->self < 0) continue;
    for (const std::string& name : side->names) {
      if (shown.size() >= kShownTraceParties) break;
      const std::vector<int>& items = Others(direction, *side, name);
      if (items.empty() && direction == Direction::Names) add(-1, -1, name);
      for (int i : items) {
        if (shown.size() >= kShownTraceParties) break;
        if (i == side->self) continue;
        const int n = side->old_side ? match_.new_of_old[i] : i;
        const int o = side->old_side ? i : match_.old_of_new[i];
        add(n, o, name);
      }
    }
  }
  for (TraceParty& party : shown) {
    party.in_old = Links(direction, old_side, party);
    party.in_new = Links(direction, new_side, party);
  }
  long total = 0;
  std::unordered_set<std::string_view> counted;
  for (const Side* side : {&old_side, &new_side}) {
    if (side->self < 0) continue;
    for (const std::string& name : side->names) {
      if (counted.insert(name).second) total += PartiesVia(direction, old_side, new_side, name);
    }
  }
  left_out = total - static_cast<long>(shown.size());
}

TraceImpact TraceLinks::ImpactOf(int new_item, int old_item) const {
  TraceImpact impact;
  impact.new_item = new_item;
  impact.old_item = old_item;
  const DataItem* old_one = old_item >= 0 ? old_baseline_.items[old_item] : nullptr;
  const DataItem* new_one = new_item >= 0 ? new_baseline_.items[new_item] : nullptr;
  auto traced = [](const DataItem* item) { return item ? TracedNames(item->text) : std::vector<std::string>(); };
  auto labels = [](const DataItem* item) { return item ? ItemLabels(*item) : std::vector<std::string>(); };
  Collect(Direction::Names, Side(old_index_, old_item, true, traced(old_one)),
          Side(new_index_, new_item, false, traced(new_one)), impact.names, impact.names_left_out);
  Collect(Direction::NamedBy, Side(old_index_, old_item, true, labels(old_one)),
          Side(new_index_, new_item, false, labels(new_one)), impact.named_by, impact.named_by_left_out);
  return impact;
}

}  // namespace rurirud
