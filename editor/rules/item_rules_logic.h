// The editor's rules about items that need no window: the add-button rules
// over the template match, deriving a type from a title, the applicability
// cycles, the section flags, and building, linking and unlinking items.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dataset/data_item.h"
#include "dataset/template_match.h"  // FindTemplateMatch, which the rules below build on

namespace rurirud {

// The edited colour (blue). It lives for the whole run because items keep
// referring to it after the editor that set it has closed.
extern const Rgb kEditedColour;

// Titles this long or longer never change an item's type.
constexpr std::size_t kMaxTypedTitle = 85;

bool TypeBeginsWithTbd(const std::string& type);

// What "add item from template" copies after `d`, or nullptr (`m` is d's match).
const DataItem* SiblingRule(const DataItem& d, const DataItem* m);
// What "add sub-item from template" copies as d's first child, or nullptr.
const DataItem* SubItemRule(const DataItem& d, const DataItem* m);

// The type of a title: space to "_", letters, digits and "-" kept, every
// other byte as "&#N;".
std::string DeriveTypeFromTitle(const std::string& title);

// Objective value 0, 1, 2, 0 ... in bits 0..3; control category likewise in bits 4..7.
uint32_t CycleObjective(uint32_t entry);
uint32_t CycleControlCategory(uint32_t entry);

// Which documents the item or anything below it belongs to.
std::array<bool, kDocumentCount> SectionFlags(const DataItem& item);

// Pre-order successor within the tree of `item` (children first, then the
// next sibling, then the next sibling of the nearest ancestor that has one).
const DataItem* NextInReadingOrder(const DataItem* item);
DataItem* NextInReadingOrder(DataItem* item);

// Copies a framework item with all its descendants; nullptr when memory runs
// out (nothing is leaked then). The copy has no parent, sibling or tree entry.
DataItem* CopySubtree(const DataItem& source);

// A new empty item duplicated from `model` (the item it is added beside or
// under): "TBD" title, type and text, the given hint, no children, black;
// with `clear_applicability` all eight applicability entries 0.
DataItem* MakeEmptyItem(const DataItem& model, const std::string& hint, bool clear_applicability);

extern const char kCustomItemHint[];
extern const char kFrameworkItemHint[];

void LinkAfter(DataItem& anchor, DataItem& item);         // item becomes anchor's next sibling
void LinkAsFirstChild(DataItem& parent, DataItem& item);  // item becomes parent's first child
// Removes the item (with its subtree) from its parent's child list.
void Unlink(DataItem& item);
// Frees an unlinked item with its subtree.
void FreeUnlinkedItem(DataItem* item);

}  // namespace rurirud
