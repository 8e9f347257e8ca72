/*
 * Works on the linked tree of data items without any window. The rule functions look at an item
 * and its template match and choose which framework item may be added; CopySubtree or
 * MakeEmptyItem builds a detached item, and LinkAfter or LinkAsFirstChild puts one into the tree.
 * Removal goes the other way, Unlink before FreeUnlinkedItem. SectionFlags and CopySubtree keep an
 * explicit stack instead of recursing, so a deep tree does not use up the call stack.
 */
#include "editor/rules/item_rules_logic.h"

#include <new>
#include <utility>
#include <vector>

namespace rurirud {

const Rgb kEditedColour{0, 0, 255};

const char kCustomItemHint[] = "This is a CUSTOM item, not present in the framework.";
const char kFrameworkItemHint[] =
    "This is a newly-added item, not present in the original framework.  Don't forget to change the "
    "title of the data item and the hint to something meaningful.  You should probably keep the value "
    "in the text-editor (i.e., \"TBD\" is a good default value).  The document-assignments, "
    "applicability, and control-category settings have been duplicated from the data item above, and "
    "should be changed if they're not what's needed.";

bool TypeBeginsWithTbd(const std::string& type) { return type.compare(0, 3, "TBD") == 0; }

// Offers the item after the match unless d's next sibling already has that type. Failing that, an
// item whose type begins with TBD may be repeated: first the match itself, then its successor.
const DataItem* SiblingRule(const DataItem& d, const DataItem* m) {
  if (m == nullptr) return nullptr;
  const DataItem* n = m->next;
  if (n != nullptr && !(d.next != nullptr && d.next->type == n->type)) return n;
  if (TypeBeginsWithTbd(m->type)) return m;
  if (n != nullptr && TypeBeginsWithTbd(n->type)) return n;
  return nullptr;
}

const DataItem* SubItemRule(const DataItem& d, const DataItem* m) {
  if (m == nullptr || m->child == nullptr) return nullptr;
  const DataItem* c = m->child;
  if (d.child == nullptr) return c;
  // A first child of the same type counts as already added, except that TBD items may be added
  // repeatedly.
  if (!TypeBeginsWithTbd(c->type) && d.child->type == c->type) return nullptr;
  return c;
}

std::string DeriveTypeFromTitle(const std::string& title) {
  std::string type;
  type.reserve(title.size());
  for (char ch : title) {
    // Unsigned, so bytes above 127 give positive numbers. Size (kg) becomes Size_&#40;kg&#41;, and
    // a two-byte UTF-8 letter becomes two such groups.
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b == ' ') {
      type.push_back('_');
    } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-') {
      type.push_back(ch);
    } else {
      type += "&#" + std::to_string(b) + ";";
    }
  }
  return type;
}

uint32_t CycleObjective(uint32_t entry) {
  uint32_t value = ObjectiveValue(entry) + 1;
  if (value > 2) value = 0;
  return (entry & ~0x0Fu) | value;
}

uint32_t CycleControlCategory(uint32_t entry) {
  // 0x12 becomes 0x22, then 0x02; the objective in the low four bits stays as it is.
  uint32_t value = ControlCategory(entry) + 1;
  if (value > 2) value = 0;
  return (entry & ~0xF0u) | (value << 4);
}

std::array<bool, kDocumentCount> SectionFlags(const DataItem& item) {
  std::array<bool, kDocumentCount> flags{};
  auto add = [&flags](const DataItem& visited) {
    for (int i = 0; i < kDocumentCount; ++i)
      if (visited.documents[i] != 0) flags[i] = true;
  };
  add(item);
  // The subtree of `item` without its siblings, iteratively (depth comes from files).
  std::vector<const DataItem*> pending;
  if (item.child != nullptr) pending.push_back(item.child);
  while (!pending.empty()) {
    const DataItem* visited = pending.back();
    pending.pop_back();
    add(*visited);
    if (visited->next != nullptr) pending.push_back(visited->next);
    if (visited->child != nullptr) pending.push_back(visited->child);
  }
  return flags;
}

const DataItem* NextInReadingOrder(const DataItem* item) {
  if (item == nullptr) return nullptr;
  if (item->child != nullptr) return item->child;
  // Starts with the item's own next sibling and climbs only when there is none; after the last
  // item of the whole tree the result is nullptr.
  for (const DataItem* a = item; a != nullptr; a = a->parent)
    if (a->next != nullptr) return a->next;
  return nullptr;
}

DataItem* NextInReadingOrder(DataItem* item) {
  return const_cast<DataItem*>(NextInReadingOrder(static_cast<const DataItem*>(item)));
}

namespace {

DataItem* CopyOne(const DataItem& source) {
  DataItem* copy = new DataItem(source);
  // The copied links still point into the source's tree and must be cleared before the copy is
  // linked or freed.
  copy->parent = nullptr;
  copy->next = nullptr;
  copy->child = nullptr;
  copy->tree_entry = nullptr;
  return copy;
}

}  // namespace

DataItem* CopySubtree(const DataItem& source) {
  DataItem* top = nullptr;
  try {
    top = CopyOne(source);
    // Pairs of (framework item, its copy) whose children still need copying.
    std::vector<std::pair<const DataItem*, DataItem*>> pending{{&source, top}};
    while (!pending.empty()) {
      auto [from, to] = pending.back();
      pending.pop_back();
      DataItem* previous = nullptr;
      for (const DataItem* c = from->child; c != nullptr; c = c->next) {
        DataItem* copy = CopyOne(*c);
        // Each copy is hung into the new tree before the vector may throw, so freeing top in the
        // handler reaches them all.
        copy->parent = to;
        if (previous == nullptr)
          to->child = copy;
        else
          previous->next = copy;
        previous = copy;
        pending.emplace_back(c, copy);
      }
    }
    return top;
  } catch (const std::bad_alloc&) {
    FreeUnlinkedItem(top);
    return nullptr;
  }
}

DataItem* MakeEmptyItem(const DataItem& model, const std::string& hint, bool clear_applicability) {
  try {
    // Starts from a full copy, so document assignments and other settings not overwritten below
    // come from the model.
    DataItem* item = new DataItem(model);
    item->parent = nullptr;
    item->next = nullptr;
    item->child = nullptr;
    item->tree_entry = nullptr;
    item->title = "TBD";
    item->type = "TBD";
    item->text = "TBD";
    item->hint = hint;
    item->colour = &kLoadedColour;
    if (clear_applicability) item->applicability.fill(0);
    return item;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void LinkAfter(DataItem& anchor, DataItem& item) {
  item.parent = anchor.parent;
  item.next = anchor.next;
  anchor.next = &item;
}

void LinkAsFirstChild(DataItem& parent, DataItem& item) {
  item.parent = &parent;
  item.next = parent.child;
  parent.child = &item;
}

void Unlink(DataItem& item) {
  DataItem* parent = item.parent;
  if (parent != nullptr) {
    if (parent->child == &item) {
      parent->child = item.next;
    } else {
      for (DataItem* p = parent->child; p != nullptr; p = p->next) {
        if (p->next == &item) {
          p->next = item.next;
          break;
        }
      }
    }
  }
  // Cleared last because item.next is needed above to close the gap.
  item.next = nullptr;
  item.parent = nullptr;
}

void FreeUnlinkedItem(DataItem* item) {
  if (item == nullptr) return;
  item->next = nullptr;  // FreeSubtree would take the siblings too
  FreeSubtree(item);
  delete item;
}

}  // namespace rurirud
