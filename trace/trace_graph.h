// The trace graph of a dataset: which items carry which labels, which names their trace blocks list, and the links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_item.h"
#include "trace/name_table.h"
#include "trace/trace_text.h"

namespace rurirud {

// What an item is in the trace, told from its type. Only traceable items
// (type beginning with "TBD", as generation takes them) carry labels and
// trace blocks; the others are kNotTraceable.
enum class TraceKind : uint8_t {
  kNotTraceable,
  kOther,                 // traceable, of no kind below (for example an open problem report)
  kHighLevelRequirement,  // DO-178 high-level requirement, DO-254 hardware requirement
  kLowLevelRequirement,
  kDesign,  // a design element
  kTestCase,
  kProcedure,
  kResult,  // a verification or review result
};

// "high-level requirement", "test case" and so on; "item" for the others.
const char* TraceKindName(TraceKind kind);

bool IsRequirement(TraceKind kind);

// One name an item's trace blocks list.
struct TraceReference {
  int name = -1;           // index into the graph's names
  bool bracketed = false;  // written "[NAME]" at least once: meant as a label
};

struct TraceNode {
  const DataItem* item = nullptr;
  int parent = -1;  // -1 for the root
  TraceKind kind = TraceKind::kNotTraceable;
  bool derived = false;             // a derived requirement (high- or low-level)
  bool unterminated_trace = false;  // a "<trace>" without its "</trace>"
  bool self_reference = false;      // a trace block names one of the item's own labels
  uint32_t labels_begin = 0, labels_end = 0;
  uint32_t references_begin = 0, references_end = 0;
};

// A run of indices in one of the graph's tables.
template <typename T>
struct IndexRun {
  const T* first = nullptr;
  const T* last = nullptr;
  const T* begin() const { return first; }
  const T* end() const { return last; }
  size_t size() const { return static_cast<size_t>(last - first); }
  bool empty() const { return first == last; }
};

// What one item's type, title and text give the trace before the graph
// links it with the others: its kind, the labels it carries (line labels
// first, then its title's identifier) and the names its trace blocks list,
// in the order written, repeats kept. Views of the item's texts.
struct ItemTraceFacts {
  TraceKind kind = TraceKind::kNotTraceable;
  bool derived = false;
  bool unterminated_trace = false;  // a "<trace>" without its "</trace>"
  std::vector<TraceBlock> blocks;   // its trace blocks
  std::vector<std::string_view> labels;
  std::vector<TracedName> names;
};

// Reads one item's facts into `facts`, reusing its lists' storage. An
// untraceable item gives its kind and nothing else. Linear in its text.
void ReadItemTraceFacts(const DataItem& item, ItemTraceFacts& facts);

// Whether a name in a trace block is a label of the dataset.
enum class ReferenceStatus {
  kResolved,  // some item carries it
  kOutside,   // no item carries it, and it is no label the author meant: a system requirement, a source file
  kNothing,   // no item carries it, but it was written "[NAME]" or it is named like the dataset's labels
};

// What a caller reads of each item while the graph reads it, when its
// record and text are at hand. The graph first walks the tree, numbering
// the items, then reads their texts in the same order.
class TraceItemReader {
 public:
  virtual ~TraceItemReader() = default;
  // Called once per item below the root during the walk, in the graph's
  // order, on the constructing thread; the node holds its item and parent.
  virtual void WalkItem(int index, const TraceNode& node) = 0;
  // Called once after the walk, before any ReadItem: `items` nodes, the root too.
  virtual void Prepare(size_t items) = 0;
  // Called once per item below the root, in order, after its node is
  // filled in up to its kind.
  // `blocks`: the item's trace blocks (looked for in traceable items only).
  virtual void ReadItem(int index, const TraceNode& node, const std::vector<TraceBlock>& blocks) = 0;
};

// Built once from a loaded dataset, in one walk, in time linear in the
// items and their texts. The items are numbered in writing order (depth
// first, pre-order), the root being item 0, as a baseline lays them out.
// The graph keeps its own copy of every name (in its name table's pool),
// so texts may change while it lives (it then tells the trace as it was
// when built); the items themselves must outlive it.
//
// Labels are compared exactly: "SR1" and "sr1" are two labels, as two
// sections with those titles are two sections. The check finds labels and
// references that differ from a label only in letter case and says so.
//
// A label carried by two items, a name no item carries, an item naming its
// own label and cycles are facts the graph holds, never failures.
class TraceGraph {
 public:
  // `items`: how many items the tree holds (the root too), when the caller
  // knows; room is then made at once.
  explicit TraceGraph(const DataItem& root, TraceItemReader* also = nullptr, size_t items = 0);

  size_t ItemCount() const { return nodes_.size(); }
  const TraceNode& Node(int item) const { return nodes_[static_cast<size_t>(item)]; }
  const DataItem& Item(int item) const { return *nodes_[static_cast<size_t>(item)].item; }

  // The labels an item carries (line labels first, then its title's
  // identifier), each once, as name indices.
  IndexRun<int> Labels(int item) const;
  // The names its trace blocks list, each once, in the order first given.
  IndexRun<TraceReference> References(int item) const;

  size_t NameCount() const { return names_.size(); }
  std::string_view Name(int name) const { return names_.Name(name); }
  // The index of a name, or -1 when no item carries or references it.
  int FindName(std::string_view name) const;
  // The items that carry a name as a label, ascending; two or more: a duplicate.
  IndexRun<int> Carriers(int name) const;
  // The items whose trace blocks list a name, ascending.
  IndexRun<int> Referrers(int name) const;

  ReferenceStatus StatusOf(const TraceReference& reference) const;
  // Whether a name is named like the carried labels: its stem (NameStem)
  // is the stem of a label some item carries ("SR9" where "SR1" exists).
  bool NamedLikeALabel(std::string_view name) const;

  // The items an item's trace blocks name (through their labels), and the
  // items whose trace blocks name one of its labels: each once, ascending,
  // the item itself left out.
  std::vector<int> TracesTo(int item) const;
  std::vector<int> TracedBy(int item) const;

  // The item's first label, or empty.
  std::string_view FirstLabel(int item) const;

 private:
  int Intern(std::string_view name, uint32_t hash);
  // What reading a few items' texts gave, before their names are linked:
  // the table's work then runs in one loop over a batch of names, hashed
  // while their texts were read and still at hand. The lists are kept
  // between batches, so that reading allocates little.
  static constexpr size_t kBatchItems = 64;
  struct ReadName {
    std::string_view text;
    uint32_t hash = 0;
    bool bracketed = false;
  };
  struct ReadBatch {
    struct Item {
      size_t index;
      size_t labels_end;  // its labels, then its traced names, in `names`
      size_t names_end;
    };
    ItemTraceFacts facts;  // scratch for the item being read
    std::vector<Item> items;
    std::vector<ReadName> names;
  };
  void Walk(const DataItem& root, TraceItemReader* also, size_t items);
  // Reads the items' texts in order, linking the names of each batch.
  void ReadItems(TraceItemReader* also);
  void ReadItem(size_t index, ReadBatch& batch, TraceItemReader* also);
  void LinkBatch(ReadBatch& batch);
  void Index();
  void NoteStems() const;

  std::vector<TraceNode> nodes_;
  std::vector<int> labels_;
  std::vector<TraceReference> references_;
  NameTable names_;
  // Per name: carriers and referrers, as runs of two flat tables.
  std::vector<uint32_t> carriers_begin_, referrers_begin_;
  std::vector<int> carriers_, referrers_;
  // The stems ("SR" of "SR12", "TC-" of "TC-001") of the carried labels,
  // gathered when a name without carrier is first asked about.
  mutable NameTable label_stems_;
  mutable bool stems_noted_ = false;
  // Per name during the build: the last item that gave it as a label, and
  // the last item (and its reference) that listed it.
  struct LastUse {
    int carrier = -1;
    int referrer = -1;
    uint32_t reference = 0;
  };
  std::vector<LastUse> last_use_;
};

// The strongly connected groups of items in which each item traces, through
// the others, back to itself: each group's items ascending, the groups in
// the order of their first items. An item that names only its own label is
// no group (see TraceNode::self_reference). Iterative, linear in the items
// and references, whatever the depth of the trace.
std::vector<std::vector<int>> TraceCycles(const TraceGraph& graph);

// The stem of a name: without its trailing digits ("SR" of "SR12"); empty
// when it ends in no digit or is all digits.
std::string_view NameStem(std::string_view name);

}  // namespace rurirud
