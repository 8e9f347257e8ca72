// Merging the objects of ReqIF files into a dataset as system requirements.
#include "reqif/reqif_import.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "reqif/attribute_roles.h"
#include "reqif/object_digest.h"
#include "reqif/reqif_marks.h"
#include "trace/trace_text.h"

namespace rurirud::reqif {

namespace {

DataItem* NewChild(DataItem& parent, DataItem* after, const std::string& title, const char* type,
                   const std::string& hint) {
  DataItem* item = new DataItem;
  item->parent = &parent;
  item->title = title.empty() ? "(untitled)" : title;
  item->type = type;
  item->hint = hint;
  if (after == nullptr) {
    item->next = parent.child;
    parent.child = item;
  } else {
    item->next = after->next;
    after->next = item;
  }
  return item;
}

// An item for `parent` that is not linked yet.
DataItem* NewItem(DataItem& parent, const std::string& title, const char* type, const std::string& hint) {
  DataItem* item = new DataItem;
  item->parent = &parent;
  item->title = title.empty() ? "(untitled)" : title;
  item->type = type;
  item->hint = hint;
  return item;
}

DataItem* LastChild(DataItem& parent) {
  DataItem* last = parent.child;
  while (last != nullptr && last->next != nullptr) last = last->next;
  return last;
}

DataItem* FindChild(DataItem& parent, std::string_view title, std::string_view hint) {
  for (DataItem* child = parent.child; child != nullptr; child = child->next) {
    if ((title.empty() || child->title == title) && (hint.empty() || child->hint == hint)) return child;
  }
  return nullptr;
}

// The items of earlier imports, by the identifiers in their hints.
struct Earlier {
  std::unordered_map<std::string, std::vector<DataItem*>> objects;
  std::unordered_map<std::string, DataItem*> spec_trees;
};

// Calls `visit` on every item below `container`, in tree order (a child
// before its next sibling), without recursion.
template <typename Visit>
void ForEachBelow(DataItem& container, Visit visit) {
  std::vector<DataItem*> stack{container.child};
  while (!stack.empty()) {
    DataItem* item = stack.back();
    stack.pop_back();
    if (item == nullptr) continue;
    stack.push_back(item->next);
    stack.push_back(item->child);
    visit(item);
  }
}

// Whether `item` is an imported object's item or lies below one.
bool BelowImportedObject(const DataItem& item) {
  for (const DataItem* up = &item; up != nullptr; up = up->parent) {
    if (!MarkedIdentifier(up->hint, kObjectHint).empty()) return true;
  }
  return false;
}

void GatherEarlier(DataItem& root, Earlier& earlier) {
  ForEachBelow(root, [&](DataItem* item) {
    const std::string_view object = MarkedIdentifier(item->hint, kObjectHint);
    if (!object.empty()) earlier.objects[std::string(object)].push_back(item);
    const std::string_view tree = MarkedIdentifier(item->hint, kTreeHint);
    if (!tree.empty()) earlier.spec_trees.emplace(std::string(tree), item);
  });
}

class Merger {
 public:
  Merger(DataItem& root, ImportReport& report) : root_(root), report_(report) { GatherEarlier(root, earlier_); }
  bool Run(ReqifDocuments& input, const ImportOptions& options, std::string& error);

 private:
  void PrepareObjects(ReqifContent& content);  // lets the relations go once it holds them
  std::string TextOf(ReqifContent& content, size_t index);
  void Place(ReqifContent& content, const SpecTree& tree, DataItem& spec_item);
  size_t ChildrenPlacedBelow(DataItem& parent);  // its entry in placed_below_
  void Update(DataItem& item, const std::string& title, std::string text, const std::string& label, bool moves);
  void Relink();
  void MarkRemoved(DataItem& container);

  DataItem& root_;
  ImportReport& report_;
  Earlier earlier_;
  // Per object of the content being merged, by its place in content.objects.
  std::vector<std::vector<size_t>> traces_;       // the targets of the relations from it
  std::vector<size_t*> uses_of_object_;           // its entry in uses_
  std::vector<size_t> left_to_place_;             // its occurrences not placed yet: the last one frees its text
  std::unordered_map<std::string, size_t> uses_;  // object id -> occurrences placed, over every file
  std::unordered_set<const DataItem*> touched_;   // items of earlier imports this import matched
  // Where the placed items go: per parent, its placed children in hierarchy order.
  std::vector<std::pair<DataItem*, std::vector<DataItem*>>> placed_below_;
  std::unordered_map<const DataItem*, size_t> placed_below_of_;  // parent -> its entry in placed_below_
  std::unordered_map<const DataItem*, DataItem*> moving_;        // matched item -> the parent it goes to
  // A tree's item an author put below an imported object: moving
  // matched items could then hang a subtree below itself, so they stay put.
  bool keep_matched_in_place_ = false;
};

void Merger::PrepareObjects(ReqifContent& content) {
  for (const SpecType& type : content.object_types) {
    const AttributeRoles roles = FindRoles(content, type);
    if (!roles.note.empty()) {
      report_.mapping_notes.push_back("type \"" + (type.long_name.empty() ? type.id : type.long_name) +
                                      "\": " + roles.note);
    }
  }
  const size_t count = content.objects.size();
  traces_.assign(count, std::vector<size_t>());
  uses_of_object_.assign(count, nullptr);
  left_to_place_.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    // By the identifier as hints keep it; the entry stays in place as the map grows.
    uses_of_object_[i] = &uses_[FileSafe(content.objects[i].id, 4000)];
  }
  for (const SpecTree& tree : content.spec_trees) {
    for (const HierarchyEntry& entry : tree.entries) ++left_to_place_[entry.index];
  }
  size_t placements = 0;
  for (size_t i = 0; i < count; ++i) {
    if (left_to_place_[i] == 0) left_to_place_[i] = 1;  // placed below the file's item
    placements += left_to_place_[i];
  }
  // One change at most per placement: made to its size, the list does not
  // double, which would hold it twice while every item is in memory.
  report_.changes.reserve(report_.changes.size() + placements);
  for (const SpecRelation& relation : content.relations) {
    traces_[content.object_index.at(relation.source)].push_back(content.object_index.at(relation.target));
  }
  report_.objects += static_cast<long>(content.objects.size());
  report_.relations += static_cast<long>(content.relations.size());
  // Now traces_ holds them: their room goes to the items about to be made.
  std::deque<SpecRelation>().swap(content.relations);
}

// The object's text with the trace block of its relations, made to its
// size; the object lets its own go once its last occurrence has one.
std::string Merger::TextOf(ReqifContent& content, size_t index) {
  SpecObject& object = content.objects[index];
  size_t size = object.text.size();
  for (size_t target : traces_[index]) size += content.objects[target].label.size() + 2;
  // Made to its size: a text grown by appending keeps up to twice the room it needs, in every item.
  std::string text;
  text.reserve(size + 16);
  text += object.text;
  if (--left_to_place_[index] == 0) std::string().swap(object.text);
  if (!traces_[index].empty()) {
    text += "\n<trace>";
    for (size_t k = 0; k < traces_[index].size(); ++k) {
      if (k > 0) text += ", ";
      text += content.objects[traces_[index][k]].label;
    }
    text += "</trace>";
  }
  return text;
}

void Merger::Update(DataItem& item, const std::string& title, std::string text, const std::string& label, bool moves) {
  std::string what;
  const bool was_removed = item.title.compare(0, kRemovedMarker.size(), kRemovedMarker) == 0;
  const std::string old_title = was_removed ? item.title.substr(kRemovedMarker.size()) : item.title;
  if (old_title != title) what = "title";
  if (item.text != text) what += what.empty() ? "text" : ", text";
  if (moves) what += what.empty() ? "place" : ", place";
  if (was_removed) what += what.empty() ? "no longer removed" : ", no longer removed";
  touched_.insert(&item);
  if (what.empty()) {
    ++report_.unchanged;
    return;
  }
  item.title = title;
  item.text = std::move(text);
  report_.changes.push_back(ObjectChange{ObjectChange::kChanged, label, title, what, &item});
}

size_t Merger::ChildrenPlacedBelow(DataItem& parent) {
  auto found = placed_below_of_.emplace(&parent, placed_below_.size());
  if (found.second) placed_below_.emplace_back(&parent, std::vector<DataItem*>());
  return found.first->second;
}

// Matches or makes the item of every entry, and notes below which parent
// it goes; Relink puts them there once every tree is placed.
void Merger::Place(ReqifContent& content, const SpecTree& tree, DataItem& spec_item) {
  // The item at each depth of the hierarchy, with its entry in placed_below_ once it has one.
  constexpr size_t kNoEntry = ~size_t{0};
  std::vector<std::pair<DataItem*, size_t>> parents{{&spec_item, ChildrenPlacedBelow(spec_item)}};
  for (const HierarchyEntry& entry : tree.entries) {
    const size_t depth = static_cast<size_t>(std::max(1, entry.depth));
    parents.resize(std::min(parents.size(), depth));
    DataItem* parent = parents.back().first;
    if (parents.back().second == kNoEntry) parents.back().second = ChildrenPlacedBelow(*parent);
    std::vector<DataItem*>& below_parent = placed_below_[parents.back().second].second;
    const size_t index = entry.index;
    const SpecObject& object = content.objects[index];
    std::string text = TextOf(content, index);
    const size_t occurrence = (*uses_of_object_[index])++;
    // The hint holds the identifier as the dataset file keeps it.
    const std::string hint_id = FileSafe(object.id, 4000);
    auto earlier = earlier_.objects.empty() ? earlier_.objects.end() : earlier_.objects.find(hint_id);
    DataItem* item = nullptr;
    if (earlier != earlier_.objects.end() && occurrence < earlier->second.size()) {
      item = earlier->second[occurrence];
      touched_.insert(item);
      const bool moves = !keep_matched_in_place_ && item->parent != parent;
      Update(*item, object.title, std::move(text), object.label, moves);
      if (!keep_matched_in_place_) {
        moving_.emplace(item, parent);
        below_parent.push_back(item);
      }
    } else {
      item = NewItem(*parent, object.title, kSystemRequirementType, std::string(kObjectHint) + hint_id);
      item->text = std::move(text);
      report_.changes.push_back(ObjectChange{ObjectChange::kAdded, object.label, object.title, "", item});
      below_parent.push_back(item);
    }
    parents.emplace_back(item, kNoEntry);
  }
}

// Links every placed item below its parent, in hierarchy order. What else a
// parent holds keeps its place after the placed item it followed (or at the
// front when none went before it); what an author put below a placed item
// goes with it.
void Merger::Relink() {
  std::vector<DataItem*> parents;
  std::unordered_set<const DataItem*> seen;
  for (const auto& below : placed_below_) {
    if (seen.insert(below.first).second) parents.push_back(below.first);
  }
  for (const auto& item : moving_) {
    if (item.first->parent != nullptr && seen.insert(item.first->parent).second) parents.push_back(item.first->parent);
  }
  // The children that stay, by the placed child they follow (nullptr: the front).
  std::unordered_map<const DataItem*, std::vector<DataItem*>> following;
  std::vector<std::vector<DataItem*>> front(parents.size());
  for (size_t p = 0; p < parents.size(); ++p) {
    const DataItem* after = nullptr;
    for (DataItem* child = parents[p]->child; child != nullptr; child = child->next) {
      auto moving = moving_.find(child);
      if (moving != moving_.end()) {
        if (moving->second == parents[p]) after = child;
        continue;  // linked again below its parent
      }
      (after == nullptr ? front[p] : following[after]).push_back(child);
    }
  }
  static const std::vector<DataItem*> kNone;
  for (size_t p = 0; p < parents.size(); ++p) {
    DataItem& parent = *parents[p];
    auto placed = placed_below_of_.find(&parent);
    const std::vector<DataItem*>& below =
        placed == placed_below_of_.end() ? kNone : placed_below_[placed->second].second;
    DataItem** link = &parent.child;
    auto append = [&](DataItem* child) {
      child->parent = &parent;
      *link = child;
      link = &child->next;
    };
    for (DataItem* child : front[p]) append(child);
    for (DataItem* child : below) {
      append(child);
      auto after = following.find(child);
      if (after == following.end()) continue;
      for (DataItem* stays : after->second) append(stays);
    }
    *link = nullptr;
  }
  placed_below_.clear();
  placed_below_of_.clear();
  moving_.clear();
}

// Marks the objects below `container` that the input no longer holds.
void Merger::MarkRemoved(DataItem& container) {
  ForEachBelow(container, [&](DataItem* item) {
    const std::string_view id = MarkedIdentifier(item->hint, kObjectHint);
    if (id.empty() || touched_.count(item)) return;
    auto used = uses_.find(std::string(id));
    if (used != uses_.end() && used->second > 0) return;
    if (item->title.compare(0, kRemovedMarker.size(), kRemovedMarker) == 0) return;
    item->title = std::string(kRemovedMarker) + item->title;
    std::vector<TraceBlock> blocks = TraceBlocks(item->text);
    std::vector<std::string_view> labels;
    LineLabels(item->text, blocks, labels);
    report_.changes.push_back(ObjectChange{ObjectChange::kRemoved,
                                           labels.empty() ? std::string(id) : std::string(labels[0]),
                                           item->title.substr(kRemovedMarker.size()), "", item});
  });
}

bool Merger::Run(ReqifDocuments& input, const ImportOptions& options, std::string& error) {
  DataItem* base = &root_;
  if (!options.under.empty()) {
    size_t begin = 0;
    while (begin <= options.under.size()) {
      size_t end = options.under.find('/', begin);
      if (end == std::string::npos) end = options.under.size();
      base = FindChild(*base, options.under.substr(begin, end - begin), "");
      if (base == nullptr) {
        error = "the dataset holds no item \"" + options.under + "\" to import under";
        return false;
      }
      begin = end + 1;
    }
  }
  std::string title = input.documents.empty() ? "" : TitleOf(input.documents[0].title);
  if (title.empty()) title = FileSafe(options.file_title, kMaxTitle);
  const std::string file_hint = std::string(kFileHint) + title;
  DataItem* container = options.under.empty() ? FindChild(*base, "", file_hint) : base;
  if (container == nullptr) container = NewChild(*base, LastChild(*base), title, kFileType, file_hint);
  std::vector<DataItem*> containers{container};
  keep_matched_in_place_ = BelowImportedObject(*container);
  for (const auto& tree : earlier_.spec_trees) keep_matched_in_place_ |= BelowImportedObject(*tree.second);
  for (ReqifContent& content : input.documents) {
    PrepareObjects(content);
    for (size_t s = 0; s < content.spec_trees.size(); ++s) {
      const SpecTree& tree = content.spec_trees[s];
      auto earlier = earlier_.spec_trees.find(tree.id);
      DataItem* spec_item = earlier != earlier_.spec_trees.end() ? earlier->second : nullptr;
      std::string spec_title = TitleOf(tree.long_name);
      if (spec_title.empty()) spec_title = "ReqIF tree " + std::to_string(s + 1);
      if (spec_item == nullptr) {
        spec_item = NewChild(*container, LastChild(*container), spec_title, kTreeType,
                             std::string(kTreeHint) + FileSafe(tree.id, 4000));
      } else if (std::find(containers.begin(), containers.end(), spec_item->parent) == containers.end()) {
        containers.push_back(spec_item->parent);
      }
      Place(content, tree, *spec_item);
    }
    // Objects no hierarchy places stand directly below the file's item.
    SpecTree outside;
    for (size_t i = 0; i < content.objects.size(); ++i) {
      const SpecObject& object = content.objects[i];
      if (*uses_of_object_[i] == 0) outside.entries.push_back(HierarchyEntry{object.id, i, 1, object.line});
    }
    if (!outside.entries.empty()) Place(content, outside, *container);
  }
  Relink();
  if (!earlier_.objects.empty()) {
    for (DataItem* one : containers) MarkRemoved(*one);
  }
  return true;
}

}  // namespace

bool ImportReqif(ReqifDocuments& input, DataItem& root, const ImportOptions& options, ImportReport& report,
                 std::string& error) {
  Merger merger(root, report);
  if (!merger.Run(input, options, error)) return false;
  for (size_t i = 0; i < input.documents.size(); ++i) {
    for (const SpecObject& object : input.documents[i].objects) {
      for (const std::string& graphic : object.graphics) {
        const size_t slash = graphic.find_last_of('/');
        report.graphics.emplace_back(graphic, slash == std::string::npos ? graphic : graphic.substr(slash + 1));
      }
    }
  }
  return true;
}

}  // namespace rurirud::reqif
