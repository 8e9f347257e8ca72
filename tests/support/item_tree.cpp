/*
 * Builds item trees by linking each new node to its parent and to the end of the parent's list of
 * children.
 */
#include "tests/support/item_tree.h"

namespace rurirud::testing {

DataItem* AddChild(DataItem& parent, const std::string& title, const std::string& type, const std::string& text,
                   const std::string& hint) {
  auto* item = new DataItem;
  item->title = title;
  item->type = type;
  item->text = text;
  item->hint = hint;
  item->parent = &parent;
  if (parent.child == nullptr) {
    parent.child = item;
  } else {
    // Walking to the last sibling keeps children in the order of the calls.
    DataItem* last = parent.child;
    while (last->next != nullptr) last = last->next;
    last->next = item;
  }
  return item;
}

}  // namespace rurirud::testing
