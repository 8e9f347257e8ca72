// Trace cycles: the strongly connected groups of the graph, found without recursion.
#include <algorithm>
#include <cstdint>

#include "trace/trace_graph.h"

namespace rurirud {

namespace {

// The walk runs over items and names alike: an item leads to the names its
// trace blocks list, a name to the items that carry it. Going through the
// names keeps the edges linear in the references even where many items
// share a label.
class CycleSearch {
 public:
  explicit CycleSearch(const TraceGraph& graph)
      : graph_(graph),
        items_(graph.ItemCount()),
        order_(items_ + graph.NameCount(), kUnvisited),
        low_(order_.size(), 0),
        on_stack_(order_.size(), 0) {}

  std::vector<std::vector<int>> Run() {
    for (size_t start = 0; start < items_; ++start) {
      if (order_[start] == kUnvisited && !graph_.References(static_cast<int>(start)).empty()) Walk(start);
    }
    std::sort(groups_.begin(), groups_.end());
    return std::move(groups_);
  }

 private:
  static constexpr uint32_t kUnvisited = UINT32_MAX;

  // The successor `k` of a node, or false when it has fewer.
  bool Successor(size_t node, size_t k, size_t& next) const {
    if (node < items_) {
      const IndexRun<TraceReference> references = graph_.References(static_cast<int>(node));
      if (k >= references.size()) return false;
      next = items_ + static_cast<size_t>(references.begin()[k].name);
      return true;
    }
    const IndexRun<int> carriers = graph_.Carriers(static_cast<int>(node - items_));
    if (k >= carriers.size()) return false;
    next = static_cast<size_t>(carriers.begin()[k]);
    return true;
  }

  void Enter(size_t node) {
    order_[node] = low_[node] = counter_++;
    on_stack_[node] = 1;
    stack_.push_back(node);
    frames_.push_back(Frame{node, 0});
  }

  void Walk(size_t start) {
    Enter(start);
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      size_t next;
      if (Successor(frame.node, frame.next++, next)) {
        if (order_[next] == kUnvisited) {
          Enter(next);
        } else if (on_stack_[next]) {
          low_[frame.node] = std::min(low_[frame.node], order_[next]);
        }
        continue;
      }
      const size_t node = frame.node;
      frames_.pop_back();
      if (!frames_.empty()) low_[frames_.back().node] = std::min(low_[frames_.back().node], low_[node]);
      if (low_[node] == order_[node]) Close(node);
    }
  }

  // Takes the group whose root is `node` off the stack; keeps it when it
  // holds two items or more.
  void Close(size_t node) {
    std::vector<int> group;
    size_t member;
    do {
      member = stack_.back();
      stack_.pop_back();
      on_stack_[member] = 0;
      if (member < items_) group.push_back(static_cast<int>(member));
    } while (member != node);
    if (group.size() < 2) return;
    std::sort(group.begin(), group.end());
    groups_.push_back(std::move(group));
  }

  struct Frame {
    size_t node;
    size_t next;
  };

  const TraceGraph& graph_;
  const size_t items_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> low_;
  std::vector<char> on_stack_;
  std::vector<size_t> stack_;
  std::vector<Frame> frames_;
  std::vector<std::vector<int>> groups_;
  uint32_t counter_ = 0;
};

}  // namespace

std::vector<std::vector<int>> TraceCycles(const TraceGraph& graph) { return CycleSearch(graph).Run(); }

}  // namespace rurirud
