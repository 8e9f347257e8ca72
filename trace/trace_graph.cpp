// Building the trace graph in one walk of the dataset, and its queries.
#include "trace/trace_graph.h"

#include <algorithm>

#include "trace/trace_text.h"

namespace rurirud {

namespace {

struct KindOfType {
  std::string_view type;
  TraceKind kind;
  bool derived;
};

// The types the frameworks give traceable items, as encoded in the file.
constexpr KindOfType kKindsOfTypes[] = {
    {"TBD_High-Level_Requirement", TraceKind::kHighLevelRequirement, false},
    {"TBD_Hardware_Requirement", TraceKind::kHighLevelRequirement, false},
    {"TBD_Derived_Requirement", TraceKind::kHighLevelRequirement, true},
    {"TBD_Low-Level_Requirement", TraceKind::kLowLevelRequirement, false},
    {"TBD_Derived_Low-Level_Requirement", TraceKind::kLowLevelRequirement, true},
    {"TBD_Design_Element", TraceKind::kDesign, false},
    {"TBD_Test_Case", TraceKind::kTestCase, false},
    {"TBD_Test_Procedure", TraceKind::kProcedure, false},
    {"TBD_Verification_Result", TraceKind::kResult, false},
    {"TBD_Review_Result", TraceKind::kResult, false},
};

void KindOf(const std::string& type, TraceNode& node) {
  if (type.compare(0, 3, "TBD") != 0) return;
  node.kind = TraceKind::kOther;
  for (const KindOfType& entry : kKindsOfTypes) {
    if (type == entry.type) {
      node.kind = entry.kind;
      node.derived = entry.derived;
      return;
    }
  }
}

template <typename T>
IndexRun<T> RunOf(const std::vector<T>& table, size_t first, size_t last) {
  return IndexRun<T>{table.data() + first, table.data() + last};
}

// Turns per-name lists of (name, item) pairs into runs of one flat table,
// each run ascending because the pairs come in item order.
void Gather(const std::vector<std::pair<int, int>>& pairs, size_t names, std::vector<uint32_t>& begin,
            std::vector<int>& flat) {
  begin.assign(names + 1, 0);
  for (const auto& pair : pairs) ++begin[static_cast<size_t>(pair.first) + 1];
  for (size_t i = 1; i <= names; ++i) begin[i] += begin[i - 1];
  flat.resize(pairs.size());
  std::vector<uint32_t> fill(begin.begin(), begin.end() - 1);
  for (const auto& pair : pairs) flat[fill[static_cast<size_t>(pair.first)]++] = pair.second;
}

}  // namespace

const char* TraceKindName(TraceKind kind) {
  switch (kind) {
    case TraceKind::kHighLevelRequirement:
      return "high-level requirement";
    case TraceKind::kLowLevelRequirement:
      return "low-level requirement";
    case TraceKind::kDesign:
      return "design element";
    case TraceKind::kTestCase:
      return "test case";
    case TraceKind::kProcedure:
      return "test procedure";
    case TraceKind::kResult:
      return "result";
    default:
      return "item";
  }
}

bool IsRequirement(TraceKind kind) {
  return kind == TraceKind::kHighLevelRequirement || kind == TraceKind::kLowLevelRequirement;
}

std::string_view NameStem(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  if (end == name.size() || end == 0) return {};
  return name.substr(0, end);
}

void ReadItemTraceFacts(const DataItem& item, ItemTraceFacts& facts) {
  facts.kind = TraceKind::kNotTraceable;
  facts.derived = false;
  facts.unterminated_trace = false;
  facts.labels.clear();
  facts.names.clear();
  TraceNode node;
  KindOf(item.type, node);
  facts.kind = node.kind;
  facts.derived = node.derived;
  if (node.kind == TraceKind::kNotTraceable) return;
  const std::vector<TraceBlock> blocks = TraceBlocks(item.text);
  LineLabels(item.text, blocks, facts.labels);
  // Requirements and design elements are labelled by their lines; the
  // others (test cases, procedures) by the identifier that begins their title.
  if (!IsRequirement(node.kind) && node.kind != TraceKind::kDesign) {
    const std::string_view identifier = TitleIdentifier(item.title);
    if (!identifier.empty()) facts.labels.push_back(identifier);
  }
  for (const TraceBlock& block : blocks) {
    if (!block.terminated) facts.unterminated_trace = true;
    SplitTraceText(block.inner, facts.names);
  }
}

TraceGraph::TraceGraph(const DataItem& root, TraceNames names) : copy_names_(names == TraceNames::kCopied) {
  name_index_.reserve(1024);
  // Pre-order without recursion: depth comes from files.
  std::vector<const DataItem*> open{&root};
  std::vector<int> open_index{-1};
  while (!open.empty()) {
    const DataItem* item = open.back();
    const int parent = open_index.back();
    open.pop_back();
    open_index.pop_back();
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().item = item;
    nodes_.back().parent = parent;
    if (item != &root) ReadItem(index, *item);
    // Children pushed last to first, so the first is taken next.
    const size_t mark = open.size();
    for (const DataItem* child = item->child; child != nullptr; child = child->next) {
      open.push_back(child);
      open_index.push_back(index);
    }
    std::reverse(open.begin() + static_cast<long>(mark), open.end());
  }
  Index();
  item_facts_ = ItemTraceFacts();  // the scratch lists go
}

int TraceGraph::Intern(std::string_view name) {
  if (copy_names_) {
    auto known = name_index_.find(name);
    if (known != name_index_.end()) return known->second;
    name = name_copies_.emplace_back(name);
  }
  auto found = name_index_.emplace(name, static_cast<int>(names_.size()));
  if (found.second) {
    names_.push_back(name);
    last_carrier_.push_back(-1);
    last_referrer_.push_back(-1);
    last_reference_.push_back(0);
  }
  return found.first->second;
}

void TraceGraph::ReadItem(int index, const DataItem& item) {
  TraceNode& node = nodes_[static_cast<size_t>(index)];
  ItemTraceFacts& facts = item_facts_;
  ReadItemTraceFacts(item, facts);
  node.kind = facts.kind;
  node.derived = facts.derived;
  node.unterminated_trace = facts.unterminated_trace;
  if (node.kind == TraceKind::kNotTraceable) return;
  const std::vector<std::string_view>& labels = facts.labels;
  node.labels_begin = static_cast<uint32_t>(labels_.size());
  for (std::string_view label : labels) {
    const int name = Intern(label);
    if (last_carrier_[static_cast<size_t>(name)] == index) continue;
    last_carrier_[static_cast<size_t>(name)] = index;
    labels_.push_back(name);
  }
  node.labels_end = static_cast<uint32_t>(labels_.size());
  node.references_begin = static_cast<uint32_t>(references_.size());
  for (const TracedName& one : facts.names) {
    const int name = Intern(one.text);
    const size_t at = static_cast<size_t>(name);
    if (last_referrer_[at] == index) {
      references_[last_reference_[at]].bracketed |= one.bracketed;
      continue;
    }
    last_referrer_[at] = index;
    last_reference_[at] = static_cast<uint32_t>(references_.size());
    references_.push_back(TraceReference{name, one.bracketed});
    if (last_carrier_[at] == index) node.self_reference = true;
  }
  node.references_end = static_cast<uint32_t>(references_.size());
}

void TraceGraph::Index() {
  std::vector<std::pair<int, int>> carried, referred;
  carried.reserve(labels_.size());
  referred.reserve(references_.size());
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const TraceNode& node = nodes_[i];
    for (uint32_t k = node.labels_begin; k < node.labels_end; ++k)
      carried.emplace_back(labels_[k], static_cast<int>(i));
    for (uint32_t k = node.references_begin; k < node.references_end; ++k) {
      referred.emplace_back(references_[k].name, static_cast<int>(i));
    }
  }
  Gather(carried, names_.size(), carriers_begin_, carriers_);
  Gather(referred, names_.size(), referrers_begin_, referrers_);
  std::vector<int>().swap(last_carrier_);
  std::vector<int>().swap(last_referrer_);
  std::vector<uint32_t>().swap(last_reference_);
}

void TraceGraph::NoteStems() const {
  stems_noted_ = true;
  for (size_t name = 0; name < names_.size(); ++name) {
    if (carriers_begin_[name] == carriers_begin_[name + 1]) continue;
    const std::string_view stem = NameStem(names_[name]);
    if (!stem.empty()) label_stems_.insert(stem);
  }
}

IndexRun<int> TraceGraph::Labels(int item) const {
  const TraceNode& node = Node(item);
  return RunOf(labels_, node.labels_begin, node.labels_end);
}

IndexRun<TraceReference> TraceGraph::References(int item) const {
  const TraceNode& node = Node(item);
  return RunOf(references_, node.references_begin, node.references_end);
}

int TraceGraph::FindName(std::string_view name) const {
  auto found = name_index_.find(name);
  return found == name_index_.end() ? -1 : found->second;
}

IndexRun<int> TraceGraph::Carriers(int name) const {
  const size_t at = static_cast<size_t>(name);
  return RunOf(carriers_, carriers_begin_[at], carriers_begin_[at + 1]);
}

IndexRun<int> TraceGraph::Referrers(int name) const {
  const size_t at = static_cast<size_t>(name);
  return RunOf(referrers_, referrers_begin_[at], referrers_begin_[at + 1]);
}

ReferenceStatus TraceGraph::StatusOf(const TraceReference& reference) const {
  if (!Carriers(reference.name).empty()) return ReferenceStatus::kResolved;
  if (reference.bracketed) return ReferenceStatus::kNothing;
  return NamedLikeALabel(Name(reference.name)) ? ReferenceStatus::kNothing : ReferenceStatus::kOutside;
}

bool TraceGraph::NamedLikeALabel(std::string_view name) const {
  if (!stems_noted_) NoteStems();
  const std::string_view stem = NameStem(name);
  return !stem.empty() && label_stems_.count(stem) != 0;
}

std::vector<int> TraceGraph::TracesTo(int item) const {
  std::vector<int> items;
  for (const TraceReference& reference : References(item)) {
    for (int carrier : Carriers(reference.name)) {
      if (carrier != item) items.push_back(carrier);
    }
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

std::vector<int> TraceGraph::TracedBy(int item) const {
  std::vector<int> items;
  for (int label : Labels(item)) {
    for (int referrer : Referrers(label)) {
      if (referrer != item) items.push_back(referrer);
    }
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

std::string_view TraceGraph::FirstLabel(int item) const {
  const IndexRun<int> labels = Labels(item);
  return labels.empty() ? std::string_view() : Name(*labels.begin());
}

}  // namespace rurirud
