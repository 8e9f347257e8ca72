// The rules on the trace graph: names of nothing, duplicate and odd labels, the tiers of requirements and tests,
// cycles.
#include <cstdint>
#include <string>
#include <vector>

#include "check/rule_context.h"
#include "trace/name_table.h"
#include "trace/trace_text.h"

namespace rurirud {

namespace {

// The carried labels by their letters regardless of case: for each
// folding, the first carried label that has it.
class FoldedLabels {
 public:
  // Each name that some item carries goes into the case-blind table. Insert's number indexes
  // first_, so first_ grows exactly when a folding is new. With "SR1" as name 0 and "sr1" as name
  // 1, both carried, the first insert pushes 0, the second finds the same number, and
  // first_of_name_ becomes {0, 0}.
  explicit FoldedLabels(const TraceGraph& graph)
      : table_(NameTable::Letters::kCaseBlind), first_of_name_(graph.NameCount(), -1) {
    table_.Reserve(graph.NameCount());
    for (size_t name = 0; name < graph.NameCount(); ++name) {
      // Names that are only referred to stay out. Callers take the first carrier of whatever label
      // they get from here, so a label without carriers must never come back.
      if (graph.Carriers(static_cast<int>(name)).empty()) continue;
      bool added = false;
      const int32_t number = table_.Insert(graph.Name(static_cast<int>(name)), added);
      if (added) first_.push_back(static_cast<int>(name));
      first_of_name_[name] = first_[static_cast<size_t>(number)];
    }
  }
  // The first carried label that folds as `name` does, or -1.
  int Find(std::string_view name) const {
    const int32_t number = table_.Find(name);
    return number < 0 ? -1 : first_[static_cast<size_t>(number)];
  }
  // The same for a carried label of the graph, without a lookup.
  int FirstOf(int name) const { return first_of_name_[static_cast<size_t>(name)]; }

 private:
  NameTable table_;
  std::vector<int> first_;          // per folding
  std::vector<int> first_of_name_;  // per name of the graph; -1 when no item carries it
};

// Works from the referring side: each reference whose name has no carrier gives one finding on the
// item that makes it, so an item with two such references gets two.
void CheckReferences(RuleContext& context, const FoldedLabels& folded) {
  const TraceGraph& graph = context.graph();
  for (size_t item = 1; item < graph.ItemCount(); ++item) {
    for (const TraceReference& reference : graph.References(static_cast<int>(item))) {
      if (graph.StatusOf(reference) != ReferenceStatus::kNothing) continue;
      const std::string_view name = graph.Name(reference.name);
      std::string message = "traces to ";
      message += name;
      message += ", which no item carries";
      // The lookup goes by text because a name without carriers has only -1 in first_of_name_. A
      // hit is a carried label, so its run of carriers has a first item to cite.
      const int near = folded.Find(name);
      if (near >= 0) {
        message += " (";
        context.places().AppendCite(*graph.Carriers(near).begin(), message);
        message += " differs only in letter case)";
      }
      context.Add("reference-to-nothing", static_cast<int>(item), std::move(message));
    }
  }
}

// Exact duplicates are reported per extra carrier, spellings that differ in case once per
// spelling. If items 4, 7 and 9 carry one label, 7 and 9 each get a finding that cites 4.
void CheckLabels(RuleContext& context, const FoldedLabels& folded) {
  const TraceGraph& graph = context.graph();
  for (size_t name = 0; name < graph.NameCount(); ++name) {
    const IndexRun<int> carriers = graph.Carriers(static_cast<int>(name));
    if (carriers.empty()) continue;
    const std::string_view label = graph.Name(static_cast<int>(name));
    // Starting one past the first carrier is valid only because empty runs were skipped above.
    for (const int* other = carriers.begin() + 1; other < carriers.end(); ++other) {
      std::string message = "carries the label ";
      message += label;
      message += ", which ";
      context.places().AppendCite(*carriers.begin(), message);
      message += " carries too";
      context.Add("duplicate-label", *other, std::move(message));
    }
    // The spelling met first stands for its folding and gets no finding. With SR1, sr1 and Sr1
    // carried in that name order, the last two are reported, both against SR1.
    const int first = folded.FirstOf(static_cast<int>(name));
    if (first >= 0 && first != static_cast<int>(name)) {
      std::string message = "carries the label ";
      message += label;
      message += ", which differs only in letter case from the label of ";
      context.places().AppendCite(*graph.Carriers(first).begin(), message);
      message += "; labels are compared exactly";
      context.Add("label-case", *carriers.begin(), std::move(message));
    }
  }
}

// The kind's value is the shift count, so it must stay below 32 for the sets to fit their type.
uint32_t KindBit(TraceKind kind) { return 1u << static_cast<unsigned>(kind); }

// Per name, the kinds of the items that carry it and of those that list
// it, as bit sets: one pass over the labels and references, so that asking
// for an item's tiers costs its own labels and references only, however
// many items share a label. An item's own label counts for neither side.
struct KindsByName {
  // Both start as zeros, the empty set, and are indexed by the graph's name number.
  std::vector<uint32_t> carried_by, listed_by;

  explicit KindsByName(const TraceGraph& graph) : carried_by(graph.NameCount()), listed_by(graph.NameCount()) {
    for (size_t i = 1; i < graph.ItemCount(); ++i) {
      const int item = static_cast<int>(i);
      const uint32_t bit = KindBit(graph.Node(item).kind);
      for (int label : graph.Labels(item)) carried_by[static_cast<size_t>(label)] |= bit;
      for (const TraceReference& reference : graph.References(item)) {
        listed_by[static_cast<size_t>(reference.name)] |= bit;
      }
    }
  }
  // Self-references are rare: only then are the items themselves looked at.
  bool TracedBy(const TraceGraph& graph, int item, TraceKind kind) const {
    // Looks at who lists the item's labels. The bit set settles most labels; one without the
    // kind's bit is passed over.
    for (int label : graph.Labels(item)) {
      if (!(listed_by[static_cast<size_t>(label)] & KindBit(kind))) continue;
      // The bit may have been set by the item itself, but only if it names its own label and is of
      // the kind asked for. In every other case the bit proves another item, and the walk over the
      // referrers is spared.
      if (!graph.Node(item).self_reference || graph.Node(item).kind != kind) return true;
      for (int referrer : graph.Referrers(label)) {
        if (referrer != item && graph.Node(referrer).kind == kind) return true;
      }
    }
    return false;
  }
  // The mirror of TracedBy: it starts from the names the item lists and asks which kinds carry
  // them, with the same exception for an item that may have set the bit itself.
  bool TracesTo(const TraceGraph& graph, int item, TraceKind kind) const {
    for (const TraceReference& reference : graph.References(item)) {
      if (!(carried_by[static_cast<size_t>(reference.name)] & KindBit(kind))) continue;
      if (!graph.Node(item).self_reference || graph.Node(item).kind != kind) return true;
      for (int carrier : graph.Carriers(reference.name)) {
        if (carrier != item && graph.Node(carrier).kind == kind) return true;
      }
    }
    return false;
  }
  bool TracesToAny(const TraceGraph& graph, int item) const {
    for (const TraceReference& reference : graph.References(item)) {
      const IndexRun<int> carriers = graph.Carriers(reference.name);
      // A sole carrier counts only when it is another item, and a name without carriers counts for
      // nothing. Several carriers are enough without looking at each.
      if (carriers.size() > 1 || (carriers.size() == 1 && *carriers.begin() != item)) return true;
    }
    return false;
  }
};

// Chooses between two wordings of the same finding: when some line of the text resembles a label,
// the message quotes it, otherwise it explains how to write one.
void CheckRequirementLabel(RuleContext& context, int item) {
  const TraceGraph& graph = context.graph();
  const DataItem& data = graph.Item(item);
  const std::string_view odd = FirstLineLikeALabel(data.text, TraceBlocks(data.text));
  std::string message = "carries no label: begin a line of its text with one, such as [SR1]";
  if (!odd.empty()) {
    message = "carries no label: its line \"" + std::string(odd) +
              "\" begins with no label, which holds letters, digits, '-', '_' and '.' only";
  }
  context.Add("requirement-without-label", item, std::move(message));
}

// One pass over the items that tests each against the tiers above and below it. KindsByName is
// filled before the loop, since an item may be traced to by one that comes later.
void CheckTiers(RuleContext& context) {
  const TraceGraph& graph = context.graph();
  const KindsByName kinds(graph);
  // Levels compare as letters: 'A', 'B' and 'C' ask for low-level requirements, 'D' does not, and
  // DO-254 mode never does.
  const bool low_level_needed = !context.options().do254_mode && context.options().level <= 'C';
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int item = static_cast<int>(i);
    const TraceNode& node = graph.Node(item);
    if (IsRequirement(node.kind) && graph.Labels(item).empty()) CheckRequirementLabel(context, item);
    // Without a label nothing can refer to the requirement, so the missing label is the only
    // finding and the two missing tiers are not added to it.
    if (node.kind == TraceKind::kHighLevelRequirement && !graph.Labels(item).empty()) {
      if (low_level_needed && !kinds.TracedBy(graph, item, TraceKind::kLowLevelRequirement)) {
        context.Add("high-level-without-low-level", item, "has no low-level requirement that traces to it");
      }
      if (!kinds.TracedBy(graph, item, TraceKind::kTestCase)) {
        context.Add("high-level-without-test", item, "has no test case that traces to it");
      }
    }
    // This looks at the item's own references, so having no label does not excuse it: an
    // unlabelled low-level requirement can get both findings.
    if (node.kind == TraceKind::kLowLevelRequirement && !node.derived &&
        !kinds.TracesTo(graph, item, TraceKind::kHighLevelRequirement)) {
      context.Add("low-level-without-high-level", item,
                  "traces to no high-level requirement and is not a derived requirement");
    }
    // An item of whatever kind will do as the target. A test case that lists only its own label
    // gets this finding and the self-reference one.
    if (node.kind == TraceKind::kTestCase && !kinds.TracesToAny(graph, item)) {
      context.Add("test-case-without-trace", item, "traces to no item: name the labels it verifies in a trace block");
    }
    if (node.self_reference) context.Add("self-reference", item, "names its own label in its trace block");
    if (node.unterminated_trace) {
      context.Add("unterminated-trace", item,
                  "has a \"<trace>\" without \"</trace>\": the rest of its text is no trace");
    }
  }
}

void CheckCycles(RuleContext& context) {
  // Asked before the search, so that a disabled rule does not cost a walk of the graph.
  if (!context.Enabled("trace-cycle")) return;
  constexpr size_t kShown = 5;
  for (const std::vector<int>& cycle : TraceCycles(context.graph())) {
    std::string others;
    // The front item bears the finding, so the list starts at the second. A cycle of 8 cites items
    // 1 to 5 and adds "and 2 more" (8 - 5 - 1); a cycle of 6 is cited whole.
    for (size_t k = 1; k < cycle.size() && k <= kShown; ++k) others += (k > 1 ? ", " : "") + context.Cite(cycle[k]);
    if (cycle.size() > kShown + 1) others += " and " + std::to_string(cycle.size() - kShown - 1) + " more";
    context.Add("trace-cycle", cycle.front(), "traces back to itself through " + others);
  }
}

}  // namespace

// The folding table is built once and lent to the two label checks; it holds name numbers of this
// graph, so it is good for this graph only.
void CheckTrace(RuleContext& context) {
  const FoldedLabels folded(context.graph());
  CheckReferences(context, folded);
  CheckLabels(context, folded);
  CheckTiers(context);
  CheckCycles(context);
}

}  // namespace rurirud
