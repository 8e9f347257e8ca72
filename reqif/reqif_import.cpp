// Merging the objects of ReqIF files into a dataset as system requirements.
#include "reqif/reqif_import.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "reqif/attribute_roles.h"
#include "reqif/reqif_marks.h"
#include "trace/trace_text.h"

namespace rurirud::reqif {

namespace {

constexpr size_t kMaxTitle = 200;

// What the dataset file keeps of a title or hint: characters 32 to 126,
// every other character (a whole UTF-8 sequence) one ".".
std::string FileSafe(std::string_view text, size_t limit) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else if (c == '\n' || c == '\t' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if ((c & 0xC0) != 0x80) {
      out += '.';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A title from a value that may hold item markup: its text, on one line.
std::string TitleOf(std::string_view value) {
  std::string plain;
  bool in_tag = false;
  for (char c : value) {
    if (c == '<') in_tag = true;
    if (!in_tag) plain += c;
    if (c == '>') in_tag = false;
  }
  std::string title = FileSafe(plain, kMaxTitle);
  size_t begin = title.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : title.substr(begin);
}

std::string LabelOf(std::string_view value) {
  std::string label;
  for (char c : value) {
    if (IsLabelCharacter(c)) {
      label += c;
    } else if (!label.empty() && label.back() != '_') {
      label += '_';
    }
  }
  while (!label.empty() && label.back() == '_') label.pop_back();
  return label;
}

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

void GatherEarlier(DataItem& root, Earlier& earlier) {
  ForEachBelow(root, [&](DataItem* item) {
    const std::string_view object = MarkedIdentifier(item->hint, kObjectHint);
    if (!object.empty()) earlier.objects[std::string(object)].push_back(item);
    const std::string_view tree = MarkedIdentifier(item->hint, kSpecificationHint);
    if (!tree.empty()) earlier.spec_trees.emplace(std::string(tree), item);
  });
}

class Merger {
 public:
  Merger(DataItem& root, ImportReport& report) : root_(root), report_(report) { GatherEarlier(root, earlier_); }
  bool Run(const ReqifDocuments& input, const ImportOptions& options, std::string& error);

 private:
  void PrepareObjects(const ReqifContent& content);
  std::string TextOf(const ReqifContent& content, size_t index) const;
  void Place(const ReqifContent& content, const Specification& tree, DataItem& spec_item);
  void Update(DataItem& item, const std::string& title, const std::string& text, const std::string& label);
  void MarkRemoved(DataItem& container);

  DataItem& root_;
  ImportReport& report_;
  Earlier earlier_;
  // Per object of the content being merged, by its place in content.objects.
  std::vector<std::string> labels_;
  std::vector<std::string> titles_;
  std::vector<std::vector<size_t>> traces_;  // the targets of the relations from it
  std::vector<const AttributeRoles*> roles_of_object_;
  std::vector<size_t*> uses_of_object_;  // its entry in uses_
  std::vector<AttributeRoles> roles_;
  // Per definition of the content: its name, and whether a role takes its values.
  std::vector<std::pair<std::string_view, bool>> definition_use_;
  std::unordered_map<std::string, size_t> uses_;  // object id -> occurrences placed, over every file
  std::unordered_set<std::string> present_;       // object ids of the input
  std::unordered_set<const DataItem*> touched_;   // items this import wrote or matched
};

void Merger::PrepareObjects(const ReqifContent& content) {
  roles_.clear();
  roles_.reserve(content.object_types.size());
  std::unordered_map<std::string, const AttributeRoles*> by_type;
  for (const SpecType& type : content.object_types) {
    roles_.push_back(FindRoles(content, type));
    by_type.emplace(type.id, &roles_.back());
    if (!roles_.back().note.empty()) {
      report_.mapping_notes.push_back("type \"" + (type.long_name.empty() ? type.id : type.long_name) +
                                      "\": " + roles_.back().note);
    }
  }
  static const AttributeRoles kNoRoles;
  const size_t count = content.objects.size();
  labels_.assign(count, std::string());
  titles_.assign(count, std::string());
  traces_.assign(count, std::vector<size_t>());
  roles_of_object_.assign(count, &kNoRoles);
  uses_of_object_.assign(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    const SpecObject& object = content.objects[i];
    auto type = by_type.find(object.type);
    const AttributeRoles& roles = type == by_type.end() ? kNoRoles : *type->second;
    roles_of_object_[i] = &roles;
    std::string label = LabelOf(RoleValue(object, roles.label));
    if (label.empty()) label = LabelOf(object.id);
    labels_[i] = std::move(label);
    std::string title = TitleOf(RoleValue(object, roles.title));
    if (title.empty()) title = TitleOf(object.long_name);
    if (title.empty()) title = labels_[i];
    titles_[i] = std::move(title);
    present_.insert(object.id);
    uses_of_object_[i] = &uses_[object.id];  // stays in place as the map grows
  }
  for (const SpecRelation& relation : content.relations) {
    traces_[content.object_index.at(relation.source)].push_back(content.object_index.at(relation.target));
  }
  // Which definitions a role of some type takes: their values do not repeat in the attributes line.
  std::unordered_set<std::string_view> used;
  for (const AttributeRoles& roles : roles_) {
    for (const std::vector<std::string>* role : {&roles.title, &roles.label, &roles.text}) {
      used.insert(role->begin(), role->end());
    }
  }
  definition_use_.clear();
  for (const AttributeDefinition& definition : content.definitions) {
    definition_use_.emplace_back(definition.long_name, used.count(definition.id) > 0);
  }
  report_.objects += static_cast<long>(content.objects.size());
  report_.relations += static_cast<long>(content.relations.size());
}

std::string Merger::TextOf(const ReqifContent& content, size_t index) const {
  const SpecObject& object = content.objects[index];
  const AttributeRoles& roles = *roles_of_object_[index];
  const std::string& label = labels_[index];
  const std::string& role_text = RoleValue(object, roles.text);
  std::string text;
  text.reserve(role_text.size() + label.size() + 256);
  if (role_text.compare(0, label.size() + 2, "[" + label + "]") != 0) {
    text += '[';
    text += label;
    text += ']';
    if (!role_text.empty()) text += '\n';
  }
  text += role_text;
  bool first = true;
  for (const AttributeValue& value : object.values) {
    if (value.text.empty()) continue;
    auto definition = content.definition_index.find(value.definition);
    const bool known = definition != content.definition_index.end();
    // A role's value is there already, though another type's role may name the same definition.
    if (known && definition_use_[definition->second].second &&
        (std::find(roles.title.begin(), roles.title.end(), value.definition) != roles.title.end() ||
         std::find(roles.label.begin(), roles.label.end(), value.definition) != roles.label.end() ||
         std::find(roles.text.begin(), roles.text.end(), value.definition) != roles.text.end())) {
      continue;
    }
    text += first ? "\nAttributes: " : "; ";
    first = false;
    text += known ? definition_use_[definition->second].first : std::string_view(value.definition);
    text += ": ";
    text += TitleOf(value.text);
  }
  if (!traces_[index].empty()) {
    text += "\n<trace>";
    for (size_t k = 0; k < traces_[index].size(); ++k) {
      if (k > 0) text += ", ";
      text += labels_[traces_[index][k]];
    }
    text += "</trace>";
  }
  return text;
}

void Merger::Update(DataItem& item, const std::string& title, const std::string& text, const std::string& label) {
  std::string what;
  const bool was_removed = item.title.compare(0, kRemovedMarker.size(), kRemovedMarker) == 0;
  const std::string old_title = was_removed ? item.title.substr(kRemovedMarker.size()) : item.title;
  if (old_title != title) what = "title";
  if (item.text != text) what += what.empty() ? "text" : ", text";
  if (was_removed) what += what.empty() ? "no longer removed" : ", no longer removed";
  touched_.insert(&item);
  if (what.empty()) {
    ++report_.unchanged;
    return;
  }
  item.title = title;
  item.text = text;
  report_.changes.push_back(ObjectChange{ObjectChange::kChanged, label, title, what, &item});
}

void Merger::Place(const ReqifContent& content, const Specification& tree, DataItem& spec_item) {
  // The item at each depth of the hierarchy, and the last one placed below it.
  std::vector<DataItem*> parents{&spec_item};
  std::unordered_map<DataItem*, DataItem*> last_placed;
  for (const HierarchyEntry& entry : tree.entries) {
    const size_t depth = static_cast<size_t>(std::max(1, entry.depth));
    parents.resize(std::min(parents.size(), depth));
    DataItem& parent = *parents.back();
    const size_t index = content.object_index.at(entry.object);
    const SpecObject& object = content.objects[index];
    const std::string& label = labels_[index];
    const std::string& title = titles_[index];
    std::string text = TextOf(content, index);
    const size_t occurrence = (*uses_of_object_[index])++;
    auto earlier = earlier_.objects.find(object.id);
    DataItem* item = nullptr;
    if (earlier != earlier_.objects.end() && occurrence < earlier->second.size()) {
      item = earlier->second[occurrence];
      Update(*item, title, text, label);
    } else {
      auto placed = last_placed.find(&parent);
      item = NewChild(parent, placed == last_placed.end() ? nullptr : placed->second, title, kSystemRequirementType,
                      std::string(kObjectHint) + FileSafe(object.id, 4000));
      item->text = std::move(text);
      touched_.insert(item);
      report_.changes.push_back(ObjectChange{ObjectChange::kAdded, label, title, "", item});
    }
    last_placed[&parent] = item;
    parents.push_back(item);
  }
}

// Marks the objects below `container` that the input no longer holds.
void Merger::MarkRemoved(DataItem& container) {
  ForEachBelow(container, [&](DataItem* item) {
    const std::string_view id = MarkedIdentifier(item->hint, kObjectHint);
    if (id.empty() || touched_.count(item)) return;
    if (present_.count(std::string(id)) && uses_[std::string(id)] > 0) return;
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

bool Merger::Run(const ReqifDocuments& input, const ImportOptions& options, std::string& error) {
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
  for (const ReqifContent& content : input.documents) {
    PrepareObjects(content);
    for (size_t s = 0; s < content.spec_trees.size(); ++s) {
      const Specification& tree = content.spec_trees[s];
      auto earlier = earlier_.spec_trees.find(tree.id);
      DataItem* spec_item = earlier != earlier_.spec_trees.end() ? earlier->second : nullptr;
      std::string spec_title = TitleOf(tree.long_name);
      if (spec_title.empty()) spec_title = "Specification " + std::to_string(s + 1);
      if (spec_item == nullptr) {
        spec_item = NewChild(*container, LastChild(*container), spec_title, kSpecificationType,
                             std::string(kSpecificationHint) + FileSafe(tree.id, 4000));
      } else if (std::find(containers.begin(), containers.end(), spec_item->parent) == containers.end()) {
        containers.push_back(spec_item->parent);
      }
      Place(content, tree, *spec_item);
    }
    // Objects no hierarchy places stand directly below the file's item.
    Specification outside;
    for (const SpecObject& object : content.objects) {
      if (uses_[object.id] == 0) outside.entries.push_back(HierarchyEntry{"", object.id, 1, object.line});
    }
    if (!outside.entries.empty()) Place(content, outside, *container);
  }
  for (DataItem* one : containers) MarkRemoved(*one);
  return true;
}

}  // namespace

bool ImportReqif(const ReqifDocuments& input, DataItem& root, const ImportOptions& options, ImportReport& report,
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
