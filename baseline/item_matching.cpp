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

using Groups = std::unordered_map<PlaceKey, std::vector<int>, PlaceKeyHash>;

bool SameItem(const DataItem& a, const DataItem& b) {
  return a.title == b.title && a.type == b.type && a.text == b.text;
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
    match_.same.assign(new_b.items.size(), false);
    Pair(0, 0, MatchKind::Place);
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

  // In writing order, so that a match reaches down a whole subtree.
  void BelowMatchedParents(MatchKind kind) {
    for (size_t p = 0; p < new_.items.size(); ++p) {
      const int op = match_.old_of_new[p];
      if (op >= 0) PairChildren(static_cast<int>(p), op, kind);
    }
  }

  // The children of a matched pair that are still unmatched: the runs at
  // either end that stayed as they were pair in order; in between, siblings
  // pair by title and type, and where several share those, by unchanged
  // text first and then in their order.
  void PairChildren(int p, int op, MatchKind kind) {
    news_.clear();
    olds_.clear();
    for (int k = new_.child_begin[p]; k < new_.child_begin[p + 1]; ++k) {
      if (match_.old_of_new[new_.children[k]] < 0) news_.push_back(new_.children[k]);
    }
    if (news_.empty()) return;
    for (int k = old_.child_begin[op]; k < old_.child_begin[op + 1]; ++k) {
      if (match_.new_of_old[old_.children[k]] < 0) olds_.push_back(old_.children[k]);
    }
    if (olds_.empty()) return;
    size_t front = 0;
    while (front < news_.size() && front < olds_.size() &&
           SameItem(*new_.items[news_[front]], *old_.items[olds_[front]])) {
      Pair(news_[front], olds_[front], kind);
      match_.same[news_[front]] = true;
      ++front;
    }
    size_t back = 0;
    while (back < news_.size() - front && back < olds_.size() - front &&
           SameItem(*new_.items[news_[news_.size() - 1 - back]], *old_.items[olds_[olds_.size() - 1 - back]])) {
      Pair(news_[news_.size() - 1 - back], olds_[olds_.size() - 1 - back], kind);
      match_.same[news_[news_.size() - 1 - back]] = true;
      ++back;
    }
    if (front + back >= news_.size() || front + back >= olds_.size()) return;
    Groups old_groups;
    for (size_t i = front; i < olds_.size() - back; ++i) {
      const DataItem& item = *old_.items[olds_[i]];
      old_groups[PlaceKey{0, item.title, item.type}].push_back(olds_[i]);
    }
    Groups new_groups;
    std::vector<const std::vector<int>*> order;
    for (size_t i = front; i < news_.size() - back; ++i) {
      const DataItem& item = *new_.items[news_[i]];
      std::vector<int>& group = new_groups[PlaceKey{0, item.title, item.type}];
      group.push_back(news_[i]);
      if (group.size() == 1) order.push_back(&group);
    }
    for (const std::vector<int>* group : order) {
      const DataItem& item = *new_.items[group->front()];
      auto olds = old_groups.find(PlaceKey{0, item.title, item.type});
      if (olds != old_groups.end()) PairGroup(*group, olds->second, kind);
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
    std::vector<int> stayed;    // children still below the same parent
    std::vector<int> tails;     // longest increasing run: last positions
    std::vector<int> previous;  // predecessor in the run, per entry of `stayed`
    std::vector<char> in_run;
    for (size_t p = 0; p < count; ++p) {
      const int old_parent = match_.old_of_new[p];
      stayed.clear();
      bool in_order = true;
      for (int k = new_.child_begin[p]; k < new_.child_begin[p + 1]; ++k) {
        const int n = new_.children[k];
        const int o = match_.old_of_new[n];
        if (o < 0) continue;
        if (old_parent < 0 || old_.parent[o] != old_parent) {
          match_.moved[n] = true;
          continue;
        }
        if (!stayed.empty() && match_.old_of_new[stayed.back()] > o) in_order = false;
        stayed.push_back(n);
      }
      if (in_order) continue;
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
      in_run.assign(stayed.size(), 0);
      for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i]) in_run[i] = 1;
      for (size_t i = 0; i < stayed.size(); ++i) {
        if (!in_run[i]) match_.moved[stayed[i]] = true;
      }
    }
  }

  const Baseline& old_;
  const Baseline& new_;
  ItemMatch match_;
  std::vector<int> news_;  // scratch lists of PairChildren
  std::vector<int> olds_;
};

}  // namespace

ItemMatch MatchItems(const Baseline& old_baseline, const Baseline& new_baseline) {
  return Matcher(old_baseline, new_baseline).Run();
}

}  // namespace rurirud
