// Building the trace graph in one walk of the dataset, and its queries.
#include "trace/trace_graph.h"

#include <algorithm>
#include <cstdint>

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

// Asks for the memory ahead of the items being read. The reader allocates
// each item's record and then its texts, item after item in file order, so
// the bytes after an item are mostly those of the items that follow; the
// processor's own prefetcher loses that stream at the gaps (the parts of
// each record the trace does not read) and the reading would wait on each
// item in turn. Where the items lie elsewhere (edited since), the fetches
// are wasted, nothing else.
class ReadAhead {
 public:
  void From(const void* item) {
    constexpr uintptr_t kDistance = 4096;
    constexpr uintptr_t kLine = 64;
    const uintptr_t start = reinterpret_cast<uintptr_t>(item) & ~(kLine - 1);
    const uintptr_t end = start + kDistance;
    // Only the lines not asked for at the items before.
    for (uintptr_t at = fetched_ > start && fetched_ < end ? fetched_ : start; at < end; at += kLine) {
      __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
    fetched_ = end;
  }

 private:
  uintptr_t fetched_ = 0;  // the end of the lines asked for
};

template <typename T>
IndexRun<T> RunOf(const std::vector<T>& table, size_t first, size_t last) {
  return IndexRun<T>{table.data() + first, table.data() + last};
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

TraceGraph::TraceGraph(const DataItem& root, TraceItemReader* also, size_t items) {
  Walk(root, also, items);
  // The walk gave the count: most items carry a label and list two or
  // three names, about one of them new (a source file, a system
  // requirement): room for that many, so that the name table need not grow
  // (each growth touches a new table and leaves the old one).
  const size_t count = nodes_.size();
  labels_.reserve(count);
  references_.reserve(3 * count);
  names_.Reserve(2 * count);
  last_use_.reserve(2 * count);
  if (also != nullptr) also->Prepare(count);
  ReadItems(also);
  Index();
}

void TraceGraph::Walk(const DataItem& root, TraceItemReader* also, size_t items) {
  nodes_.reserve(items);
  nodes_.emplace_back();
  nodes_.back().item = &root;
  // Pre-order without recursion (depth comes from files): the open
  // ancestors' indices on a stack, the siblings through their links.
  std::vector<int> ancestors{0};
  const DataItem* item = root.child;
  ReadAhead ahead;
  while (item != nullptr) {
    ahead.From(item);
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    TraceNode& node = nodes_.back();
    node.item = item;
    node.parent = ancestors.back();
    if (also != nullptr) also->WalkItem(index, node);
    if (item->child != nullptr) {
      ancestors.push_back(index);
      item = item->child;
      continue;
    }
    while (item->next == nullptr && ancestors.size() > 1) {
      item = nodes_[static_cast<size_t>(ancestors.back())].item;
      ancestors.pop_back();
    }
    item = item->next;
  }
}

void TraceGraph::ReadItems(TraceItemReader* also) {
  ReadBatch batch;
  ReadAhead ahead;
  for (size_t index = 1; index < nodes_.size(); ++index) {
    ahead.From(nodes_[index].item);
    ReadItem(index, batch, also);
    if (batch.items.size() == kBatchItems) LinkBatch(batch);
  }
  LinkBatch(batch);
}

int TraceGraph::Intern(std::string_view name, uint32_t hash) {
  bool added = false;
  const int number = names_.Insert(name, hash, added);
  if (added) last_use_.emplace_back();
  return number;
}

void ReadItemTraceFacts(const DataItem& item, ItemTraceFacts& facts) {
  facts.derived = false;
  facts.unterminated_trace = false;
  facts.blocks.clear();
  facts.labels.clear();
  facts.names.clear();
  TraceNode node;
  KindOf(item.type, node);
  facts.kind = node.kind;
  facts.derived = node.derived;
  if (node.kind == TraceKind::kNotTraceable) return;
  ReadTraceText(item.text, facts.blocks, facts.labels);
  // Requirements and design elements are labelled by their lines; the
  // others (test cases, procedures) by the identifier that begins their title.
  if (!IsRequirement(node.kind) && node.kind != TraceKind::kDesign) {
    const std::string_view identifier = TitleIdentifier(item.title);
    if (!identifier.empty()) facts.labels.push_back(identifier);
  }
  for (const TraceBlock& block : facts.blocks) {
    if (!block.terminated) facts.unterminated_trace = true;
    SplitTraceText(block.inner, facts.names);
  }
}

void TraceGraph::ReadItem(size_t index, ReadBatch& batch, TraceItemReader* also) {
  ItemTraceFacts& facts = batch.facts;
  TraceNode& node = nodes_[index];
  ReadItemTraceFacts(*node.item, facts);
  node.kind = facts.kind;
  node.derived = facts.derived;
  node.unterminated_trace = facts.unterminated_trace;
  if (also != nullptr) also->ReadItem(static_cast<int>(index), node, facts.blocks);
  if (node.kind == TraceKind::kNotTraceable) return;
  // Hashed while the text is at hand; looked up when the batch is linked.
  for (std::string_view label : facts.labels) batch.names.push_back(ReadName{label, names_.Hash(label), false});
  const size_t labels_end = batch.names.size();
  for (const TracedName& one : facts.names) {
    batch.names.push_back(ReadName{one.text, names_.Hash(one.text), one.bracketed});
  }
  batch.items.push_back(ReadBatch::Item{index, labels_end, batch.names.size()});
}

void TraceGraph::LinkBatch(ReadBatch& batch) {
  const std::vector<ReadName>& names = batch.names;
  size_t at = 0;
  for (const ReadBatch::Item& read : batch.items) {
    const int index = static_cast<int>(read.index);
    TraceNode& node = nodes_[read.index];
    node.labels_begin = static_cast<uint32_t>(labels_.size());
    for (; at < read.labels_end; ++at) {
      const int name = Intern(names[at].text, names[at].hash);
      LastUse& last = last_use_[static_cast<size_t>(name)];
      if (last.carrier == index) continue;
      last.carrier = index;
      labels_.push_back(name);
    }
    node.labels_end = static_cast<uint32_t>(labels_.size());
    node.references_begin = static_cast<uint32_t>(references_.size());
    for (; at < read.names_end; ++at) {
      const ReadName& one = names[at];
      const int name = Intern(one.text, one.hash);
      LastUse& last = last_use_[static_cast<size_t>(name)];
      if (last.referrer == index) {
        references_[last.reference].bracketed |= one.bracketed;
        continue;
      }
      last.referrer = index;
      last.reference = static_cast<uint32_t>(references_.size());
      references_.push_back(TraceReference{name, one.bracketed});
      if (last.carrier == index) node.self_reference = true;
    }
    node.references_end = static_cast<uint32_t>(references_.size());
  }
  batch.items.clear();
  batch.names.clear();
}

void TraceGraph::Index() {
  const size_t names = names_.size();
  // Entry k counts name k's carriers (referrers), then, summed up, marks the
  // end of its run; filled from the last item back, each run comes out
  // ascending and each entry ends at the beginning of its run, with no
  // second copy of the tables. The last entry stays the total.
  carriers_begin_.assign(names + 1, 0);
  referrers_begin_.assign(names + 1, 0);
  for (int name : labels_) ++carriers_begin_[static_cast<size_t>(name)];
  for (const TraceReference& reference : references_) ++referrers_begin_[static_cast<size_t>(reference.name)];
  for (size_t i = 1; i <= names; ++i) {
    carriers_begin_[i] += carriers_begin_[i - 1];
    referrers_begin_[i] += referrers_begin_[i - 1];
  }
  carriers_.resize(labels_.size());
  referrers_.resize(references_.size());
  std::vector<LastUse>().swap(last_use_);
  for (size_t i = nodes_.size(); i-- > 0;) {
    const TraceNode& node = nodes_[i];
    for (uint32_t k = node.labels_begin; k < node.labels_end; ++k) {
      carriers_[--carriers_begin_[static_cast<size_t>(labels_[k])]] = static_cast<int>(i);
    }
    for (uint32_t k = node.references_begin; k < node.references_end; ++k) {
      referrers_[--referrers_begin_[static_cast<size_t>(references_[k].name)]] = static_cast<int>(i);
    }
  }
}

void TraceGraph::NoteStems() const {
  stems_noted_ = true;
  for (size_t name = 0; name < names_.size(); ++name) {
    if (carriers_begin_[name] == carriers_begin_[name + 1]) continue;
    const std::string_view stem = NameStem(Name(static_cast<int>(name)));
    bool added;
    if (!stem.empty()) label_stems_.Insert(stem, added);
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

int TraceGraph::FindName(std::string_view name) const { return names_.Find(name); }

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
  return !stem.empty() && label_stems_.Find(stem) >= 0;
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
