// Matching the items of two baselines with hash maps, pass by pass.
#include "baseline/item_matching.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace rurirud {

namespace {

inline size_t Mix(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// The siblings below one parent that share a title and a type.
struct PlaceKey {
  int parent;
  std::string_view title;
  std::string_view type;
  bool operator==(const PlaceKey& o) const { return parent == o.parent && title == o.title && type == o.type; }
};

struct PlaceKeyHash {
  size_t operator()(const PlaceKey& k) const {
    size_t h = std::hash<std::string_view>()(k.title);
    h = Mix(h, std::hash<std::string_view>()(k.type));
    return Mix(h, static_cast<size_t>(k.parent));
  }
};

struct Group {
  std::vector<int> members;  // in sibling order
  bool paired = false;       // the new side's group has been paired
};

using Groups = std::unordered_map<PlaceKey, Group, PlaceKeyHash>;

Groups GroupSiblings(const Baseline& b) {
  Groups groups;
  groups.reserve(b.items.size());
  for (size_t i = 1; i < b.items.size(); ++i) {
    groups[PlaceKey{b.parent[i], b.items[i]->title, b.items[i]->type}].members.push_back(static_cast<int>(i));
  }
  return groups;
}

// Text with, for texts that several items share, the title and type.
struct TextKey {
  std::string_view text;
  std::string_view title;
  std::string_view type;
  bool operator==(const TextKey& o) const { return text == o.text && title == o.title && type == o.type; }
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    size_t h = std::hash<std::string_view>()(k.text);
    h = Mix(h, std::hash<std::string_view>()(k.title));
    return Mix(h, std::hash<std::string_view>()(k.type));
  }
};

constexpr int kAmbiguous = -2;

class Matcher {
 public:
  Matcher(const Baseline& old_b, const Baseline& new_b) : old_(old_b), new_(new_b) {
    match_.old_of_new.assign(new_b.items.size(), -1);
    match_.new_of_old.assign(old_b.items.size(), -1);
    match_.kind.assign(new_b.items.size(), MatchKind::None);
    match_.moved.assign(new_b.items.size(), false);
    Pair(0, 0, MatchKind::Place);
    old_groups_ = GroupSiblings(old_b);
    new_groups_ = GroupSiblings(new_b);
  }

  ItemMatch Run() {
    BelowMatchedParents(MatchKind::Place);
    ByText(false);
    ByText(true);
    BelowMatchedParents(MatchKind::Parent);
    AboveMatchedChildren();
    BelowMatchedParents(MatchKind::Parent);
    FindMoves();
    return std::move(match_);
  }

 private:
  void Pair(int n, int o, MatchKind kind) {
    match_.old_of_new[n] = o;
    match_.new_of_old[o] = n;
    match_.kind[n] = kind;
  }

  // In writing order, so that a match reaches down a whole subtree. Where
  // several siblings share a title and type, those whose text stayed pair
  // first and the rest in their order.
  void BelowMatchedParents(MatchKind kind) {
    for (size_t n = 1; n < new_.items.size(); ++n) {
      if (match_.old_of_new[n] >= 0) continue;
      const int old_parent = match_.old_of_new[new_.parent[n]];
      if (old_parent < 0) continue;
      const DataItem& item = *new_.items[n];
      auto old_group = old_groups_.find(PlaceKey{old_parent, item.title, item.type});
      if (old_group == old_groups_.end()) continue;
      const std::vector<int>& olds = old_group->second.members;
      Group& new_group = new_groups_.find(PlaceKey{new_.parent[n], item.title, item.type})->second;
      if (olds.size() == 1 && new_group.members.size() == 1) {
        if (match_.new_of_old[olds[0]] < 0) Pair(static_cast<int>(n), olds[0], kind);
        continue;
      }
      if (new_group.paired) continue;
      new_group.paired = true;
      PairGroup(new_group.members, olds, kind);
    }
  }

  void PairGroup(const std::vector<int>& news, const std::vector<int>& olds, MatchKind kind) {
    std::unordered_map<std::string_view, int> old_texts;
    for (int o : olds) {
      if (match_.new_of_old[o] >= 0) continue;
      auto inserted = old_texts.emplace(old_.items[o]->text, o);
      if (!inserted.second) inserted.first->second = kAmbiguous;
    }
    for (int n : news) {
      if (match_.old_of_new[n] >= 0) continue;
      auto found = old_texts.find(new_.items[n]->text);
      if (found == old_texts.end() || found->second == kAmbiguous || match_.new_of_old[found->second] >= 0) continue;
      Pair(n, found->second, kind);
    }
    size_t next_old = 0;
    for (int n : news) {
      if (match_.old_of_new[n] >= 0) continue;
      while (next_old < olds.size() && match_.new_of_old[olds[next_old]] >= 0) ++next_old;
      if (next_old == olds.size()) break;
      Pair(n, olds[next_old++], kind);
    }
  }

  // Items left over whose text stands once on each side (or, with
  // `with_place`, whose text, title and type together do).
  void ByText(bool with_place) {
    std::unordered_map<TextKey, int, TextKeyHash> old_texts;
    std::unordered_map<TextKey, int, TextKeyHash> new_texts;
    auto key = [with_place](const DataItem& item) {
      return with_place ? TextKey{item.text, item.title, item.type} : TextKey{item.text, {}, {}};
    };
    auto collect = [&key](const Baseline& b, const std::vector<int>& partner,
                          std::unordered_map<TextKey, int, TextKeyHash>& texts) {
      for (size_t i = 1; i < b.items.size(); ++i) {
        if (partner[i] >= 0 || b.items[i]->text.empty()) continue;
        auto inserted = texts.emplace(key(*b.items[i]), static_cast<int>(i));
        if (!inserted.second) inserted.first->second = kAmbiguous;
      }
    };
    collect(old_, match_.new_of_old, old_texts);
    if (old_texts.empty()) return;
    collect(new_, match_.old_of_new, new_texts);
    for (const auto& entry : new_texts) {
      if (entry.second == kAmbiguous) continue;
      auto found = old_texts.find(entry.first);
      if (found == old_texts.end() || found->second == kAmbiguous) continue;
      Pair(entry.second, found->second, MatchKind::Text);
    }
  }

  // A container whose title changed, with a text that does not tell it
  // apart, is known by the children it still holds. Deepest first, so that
  // a chain of such containers is found from below.
  void AboveMatchedChildren() {
    for (size_t c = new_.items.size() - 1; c >= 1; --c) {
      const int old_child = match_.old_of_new[c];
      const int n = new_.parent[c];
      if (old_child < 0 || n <= 0 || match_.old_of_new[n] >= 0) continue;
      const int o = old_.parent[old_child];
      if (o <= 0 || match_.new_of_old[o] >= 0 || old_.items[o]->type != new_.items[n]->type) continue;
      Pair(n, o, MatchKind::Children);
    }
  }

  void FindMoves() {
    const size_t count = new_.items.size();
    // Children of every new item, in order (compressed rows).
    std::vector<int> first(count + 1, 0);
    for (size_t n = 1; n < count; ++n) ++first[new_.parent[n] + 1];
    for (size_t i = 1; i <= count; ++i) first[i] += first[i - 1];
    std::vector<int> children(count > 0 ? count - 1 : 0);
    std::vector<int> fill(first.begin(), first.end() - 1);
    for (size_t n = 1; n < count; ++n) children[fill[new_.parent[n]]++] = static_cast<int>(n);

    std::vector<int> stayed;    // children still below the same parent
    std::vector<int> tails;     // longest increasing run: last positions
    std::vector<int> previous;  // predecessor in the run, per entry of `stayed`
    for (size_t p = 0; p < count; ++p) {
      const int old_parent = match_.old_of_new[p];
      stayed.clear();
      for (int k = first[p]; k < first[p + 1]; ++k) {
        const int n = children[k];
        const int o = match_.old_of_new[n];
        if (o < 0) continue;
        if (old_parent < 0 || old_.parent[o] != old_parent) {
          match_.moved[n] = true;
        } else {
          stayed.push_back(n);
        }
      }
      if (stayed.size() < 2) continue;
      // Those outside one longest run of increasing old positions moved.
      tails.clear();
      previous.assign(stayed.size(), -1);
      for (size_t i = 0; i < stayed.size(); ++i) {
        const int position = match_.old_of_new[stayed[i]];
        auto at = std::lower_bound(tails.begin(), tails.end(), position, [this, &stayed](int entry, int value) {
          return match_.old_of_new[stayed[entry]] < value;
        });
        if (at != tails.begin()) previous[i] = *(at - 1);
        if (at == tails.end()) {
          tails.push_back(static_cast<int>(i));
        } else {
          *at = static_cast<int>(i);
        }
      }
      std::vector<bool> in_run(stayed.size(), false);
      for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i]) in_run[i] = true;
      for (size_t i = 0; i < stayed.size(); ++i) {
        if (!in_run[i]) match_.moved[stayed[i]] = true;
      }
    }
  }

  const Baseline& old_;
  const Baseline& new_;
  ItemMatch match_;
  Groups old_groups_;
  Groups new_groups_;
};

}  // namespace

ItemMatch MatchItems(const Baseline& old_baseline, const Baseline& new_baseline) {
  return Matcher(old_baseline, new_baseline).Run();
}

}  // namespace rurirud
