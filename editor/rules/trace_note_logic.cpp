// The editor's trace note: the trace graph with the commits made since it was built laid over it.
#include "editor/rules/trace_note_logic.h"

#include <algorithm>
#include <unordered_set>

#include "trace/trace_text.h"

namespace rurirud {

namespace {

// Past this many committed items the graph is built again at the next note,
// which keeps the lists of committed items short.
constexpr std::size_t kMostChangedItems = 2000;

// Sorting comes first because std::unique drops only neighbouring duplicates: {5, 2, 5} becomes
// {2, 5}. The callers' lists therefore run in ascending graph order.
void SortUnique(std::vector<int>& items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

// Lines of one direction: at most kTraceNoteListed, then the count of the others.
void AppendList(std::string& note, const char* heading, const std::vector<std::string>& lines) {
  note += "\n";
  note += heading;
  note += ":";
  if (lines.empty()) {
    note += " nothing";
    return;
  }
  // With 23 lines the first 20 are written and the last row reads "and 3 more".
  const std::size_t shown = std::min(lines.size(), kTraceNoteListed);
  for (std::size_t i = 0; i < shown; ++i) note += "\n  " + lines[i];
  if (lines.size() > shown) note += "\n  and " + std::to_string(lines.size() - shown) + " more";
}

// A label is written "[SR1]" unless it is the identifier that begins the title.
bool TitleBeginsWith(const std::string& title, std::string_view label) {
  // The character after the label must not be a label character; otherwise a longer identifier
  // that merely starts with the same characters would pass as this label.
  return !label.empty() && title.compare(0, label.size(), label.data(), label.size()) == 0 &&
         (title.size() == label.size() || !IsLabelCharacter(title[label.size()]));
}

void AppendLabel(std::string& text, const std::string& title, std::string_view label) {
  if (TitleBeginsWith(title, label)) {
    text += label;
    return;
  }
  text += "[";
  text += label;
  text += "]";
}

// Items of these kinds get a note even when it has nothing to list, so that the advice on how to
// add a label is shown.
bool TracedKind(TraceKind kind) {
  return IsRequirement(kind) || kind == TraceKind::kDesign || kind == TraceKind::kTestCase;
}

}  // namespace

EditorTrace::EditorTrace(const DataItem& root) : root_(root) {}

EditorTrace::~EditorTrace() = default;

// Everything here is keyed by item address or graph index, so it has to be cleared together. The
// null graph_ is what makes the next Note build again and ItemChanged return early.
void EditorTrace::TreeChanged() {
  graph_.reset();
  index_of_.clear();
  changed_flags_.clear();
  changed_.clear();
  changed_carriers_.clear();
  changed_referrers_.clear();
  stem_counts_.clear();
}

// Expects the tables as TreeChanged leaves them: emplace would keep an old index, and the stem
// counts would be added to the old ones.
void EditorTrace::BuildGraph() {
  graph_ = std::make_unique<TraceGraph>(root_);  // it keeps its own copies of the names
  const int count = static_cast<int>(graph_->ItemCount());
  index_of_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) index_of_.emplace(&graph_->Item(i), i);
  changed_flags_.assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) CountStems(ViewOf(i).labels, 1);
}

// `change` is 1 when labels appear and -1 when they go. SR1 and SR2 give "SR" a count of 2; an
// entry that reaches 0 is erased, because NamedLikeALabel tests only whether the stem is present.
void EditorTrace::CountStems(const std::vector<std::string_view>& labels, int change) {
  for (std::string_view label : labels) {
    const std::string_view stem = NameStem(label);
    if (stem.empty()) continue;
    auto entry = stem_counts_.emplace(std::string(stem), 0).first;
    entry->second += change;
    if (entry->second == 0) stem_counts_.erase(entry);
  }
}

// As TraceGraph::NamedLikeALabel, over the labels the items carry now.
bool EditorTrace::NamedLikeALabel(std::string_view name) const {
  const std::string_view stem = NameStem(name);
  return !stem.empty() && stem_counts_.count(std::string(stem)) != 0;
}

// Takes a committed item out of the per-name tables, using its stored facts to find the lists it
// is in. It must run before new facts are stored, or a label the item has lost would still lead to
// it. The flag in changed_flags_ stays set.
void EditorTrace::Forget(int item) {
  auto found = changed_.find(item);
  if (found == changed_.end()) return;
  const auto drop = [item](std::unordered_map<std::string, std::vector<int>>& table, const std::string& name) {
    auto entry = table.find(name);
    if (entry == table.end()) return;
    std::vector<int>& items = entry->second;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    if (items.empty()) table.erase(entry);
  };
  for (const std::string& label : found->second.labels) drop(changed_carriers_, label);
  for (const auto& name : found->second.names) drop(changed_referrers_, name.first);
  changed_.erase(found);
}

void EditorTrace::ItemChanged(const DataItem& item) {
  if (!graph_) return;  // the next note builds it from the texts as they are
  auto found = index_of_.find(&item);
  // An item committed before does not lengthen the lists, so it may be read again even at the
  // limit. One the graph does not know means the tree has grown, and the graph is dropped.
  if (found == index_of_.end() || (changed_.size() >= kMostChangedItems && changed_.count(found->second) == 0)) {
    TreeChanged();
    return;
  }
  const int index = found->second;
  // The old labels must be counted out before Forget, which erases the strings that ViewOf's views
  // may point into.
  CountStems(ViewOf(index).labels, -1);
  Forget(index);
  ReadItemTraceFacts(item, scratch_);
  Facts facts;
  facts.kind = scratch_.kind;
  std::unordered_set<std::string_view> seen;
  // Each label is kept once, so the item enters a label's carrier list once and is counted once
  // per label.
  for (std::string_view label : scratch_.labels) {
    if (seen.insert(label).second) facts.labels.emplace_back(label);
  }
  // Maps a name to its place in facts.names. "SR1" followed by "[SR1]" leaves one entry, marked as
  // bracketed.
  std::unordered_map<std::string_view, std::size_t> position;
  for (const TracedName& name : scratch_.names) {
    auto at = position.emplace(name.text, facts.names.size());
    if (at.second) {
      facts.names.emplace_back(std::string(name.text), name.bracketed);
    } else {
      facts.names[at.first->second].second |= name.bracketed;
    }
  }
  for (const std::string& label : facts.labels) changed_carriers_[label].push_back(index);
  CountStems(std::vector<std::string_view>(facts.labels.begin(), facts.labels.end()), 1);
  for (const auto& name : facts.names) changed_referrers_[name.first].push_back(index);
  changed_.emplace(index, std::move(facts));
  // From here on the graph's own entries for this item are out of date; the flag makes CarriersNow
  // and ReferrersNow pass over them.
  changed_flags_[static_cast<std::size_t>(index)] = 1;
}

// Facts from a commit take precedence over those of the graph. The views stay valid only until the
// item is committed again or the graph is dropped.
EditorTrace::View EditorTrace::ViewOf(int item) const {
  View view;
  auto changed = changed_.find(item);
  if (changed != changed_.end()) {
    view.kind = changed->second.kind;
    for (const std::string& label : changed->second.labels) view.labels.push_back(label);
    for (const auto& name : changed->second.names) view.names.push_back(TracedName{name.first, name.second});
    return view;
  }
  view.kind = graph_->Node(item).kind;
  for (int label : graph_->Labels(item)) view.labels.push_back(graph_->Name(label));
  for (const TraceReference& reference : graph_->References(item)) {
    view.names.push_back(TracedName{graph_->Name(reference.name), reference.bracketed});
  }
  return view;
}

// Joins the graph's carriers that were not committed since with the committed items that carry the
// name now. If the graph lists 3 and 7, a commit took the label from 7 and another gave it to 9,
// the result is 3 and 9. A name the graph has never seen may still have committed carriers.
std::vector<int> EditorTrace::CarriersNow(std::string_view name, int except) const {
  std::vector<int> items;
  const int known = graph_->FindName(name);
  if (known >= 0) {
    for (int carrier : graph_->Carriers(known)) {
      if (changed_flags_[static_cast<std::size_t>(carrier)] == 0) items.push_back(carrier);
    }
  }
  if (!changed_carriers_.empty()) {
    auto found = changed_carriers_.find(std::string(name));
    if (found != changed_carriers_.end()) items.insert(items.end(), found->second.begin(), found->second.end());
  }
  SortUnique(items);
  items.erase(std::remove(items.begin(), items.end(), except), items.end());
  return items;
}

// Works like CarriersNow, over several labels at once; an item that refers to two of them is
// returned once.
std::vector<int> EditorTrace::ReferrersNow(const std::vector<std::string_view>& labels, int except) const {
  std::vector<int> items;
  for (std::string_view label : labels) {
    const int known = graph_->FindName(label);
    if (known >= 0) {
      for (int referrer : graph_->Referrers(known)) {
        if (changed_flags_[static_cast<std::size_t>(referrer)] == 0) items.push_back(referrer);
      }
    }
    if (changed_referrers_.empty()) continue;
    auto found = changed_referrers_.find(std::string(label));
    if (found != changed_referrers_.end()) items.insert(items.end(), found->second.begin(), found->second.end());
  }
  SortUnique(items);
  items.erase(std::remove(items.begin(), items.end(), except), items.end());
  return items;
}

// "[SR1] Tank Mass Computation (high-level requirement)"; a title that
// begins with the label ("TC-001 Accuracy") is not given it twice.
std::string EditorTrace::Entry(int item, std::string_view via_label) const {
  const View view = ViewOf(item);
  std::string_view label = via_label;
  if (label.empty() && !view.labels.empty()) label = view.labels.front();
  // The title is read from the item itself, so a renamed one shows without a new build.
  const std::string& title = graph_->Item(item).title;
  std::string entry;
  if (!label.empty() && !TitleBeginsWith(title, label)) {
    AppendLabel(entry, title, label);
    entry += " ";
  }
  entry += title;
  if (view.kind != TraceKind::kOther) {
    entry += " (";
    entry += TraceKindName(view.kind);
    entry += ")";
  }
  return entry;
}

std::string EditorTrace::Note(const DataItem& item) {
  if (!graph_) BuildGraph();
  auto found = index_of_.find(&item);
  if (found == index_of_.end()) return "";
  const int index = found->second;
  const View view = ViewOf(index);
  if (view.kind == TraceKind::kNotTraceable) return "";
  std::vector<std::string> traces_to;
  for (const TracedName& name : view.names) {
    // A name with several carriers yields a line for each; a name with none yields one line that
    // says so.
    const std::vector<int> carriers = CarriersNow(name.text, index);
    for (int carrier : carriers) traces_to.push_back(Entry(carrier, name.text));
    if (!carriers.empty()) continue;
    // Brackets always mark a label. A bare name counts as one only if some item's label shares its
    // stem: "SR99" does while an item carries SR1.
    const bool meant_as_label = name.bracketed || NamedLikeALabel(name.text);
    traces_to.push_back(std::string(name.text) +
                        (meant_as_label ? " (no item carries this label)" : " (outside the dataset)"));
  }
  std::vector<std::string> traced_by;
  // The empty label makes Entry show each referrer under its own first label.
  for (int referrer : ReferrersNow(view.labels, index)) traced_by.push_back(Entry(referrer, {}));
  if (!TracedKind(view.kind) && view.labels.empty() && traces_to.empty() && traced_by.empty()) return "";
  std::string note = "\n\nLabels:";
  if (view.labels.empty()) {
    note += IsRequirement(view.kind) || view.kind == TraceKind::kDesign
                ? " none (begin a line of the text with a label such as [SR12])"
                : " none (begin the title with an identifier such as TC-001)";
  }
  for (std::string_view label : view.labels) {
    note += " ";
    AppendLabel(note, item.title, label);
  }
  AppendList(note, "Traces to", traces_to);
  AppendList(note, "Traced by", traced_by);
  return note;
}

}  // namespace rurirud
