// Adding items from the framework or empty ones, and deleting items.
#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include "editor/rules/item_rules_logic.h"
#include "editor/tree_entry.h"
#include "editor/xml_editor_dialog.h"

namespace rurirud {

namespace {

const char kConfirmDelete[] =
    "Are you sure you want to delete this data item\nand all of its sub-items (if any)?  If this is\n"
    "an item originally present in the framework\n(in other words, an item not added by you),\n"
    "then removing it could introduce incompatibilities\nwith existing project datasets.";

void FatalError(Dialogs* dialogs, const char* text) {
  if (dialogs == nullptr) return;
  dialogs->Message(text, "Fatal error", BoxStyle(Icon::Error, Buttons::Ok, BoxPlace::CentredOverParent));
}

}  // namespace

// Links `added` after `d` (or as its first child), gives it and its subtree
// tree entries, and makes it the current item with its flags shown.
void XmlEditorDialogClass::InsertAddedItem(DataItem* d, const wxTreeItemId& d_entry, DataItem* added, bool sub_item) {
  wxTreeItemId entry;
  if (sub_item) {
    LinkAsFirstChild(*d, *added);
    entry = InsertEntryAfter(d_entry, wxTreeItemId(), *added);
  } else {
    LinkAfter(*d, *added);
    entry = InsertEntryAfter(EntryOf(d->parent), d_entry, *added);
  }
  AddSubtreeEntries(*added);
  if (trace_ != nullptr) trace_->TreeChanged();
  PutFields(added);
  current_ = entry;
  changed_ = true;
  CommitItem(entry);
  if (sub_item) tree_->Expand(d_entry);
  tree_->SelectItem(entry);
  tree_->EnsureVisible(entry);
  ShowFlags(added);
  SetItemButtons(ButtonsFor(*added));
}

void XmlEditorDialogClass::AddFromTemplate(bool sub_item) {
  const wxTreeItemId d_entry = tree_->GetSelection();
  DataItem* d = FindItemByEntry(d_entry);
  if (d == nullptr) return;
  if (!sub_item && d == dataset_root_) return;
  const bool empty_item = framework_editing_;
  DataItem* added = nullptr;
  if (!empty_item) {
    const DataItem* m = template_root_ != nullptr ? FindTemplateMatch(*d, *template_root_) : nullptr;
    const DataItem* t = sub_item ? SubItemRule(*d, m) : SiblingRule(*d, m);
    added = t != nullptr ? CopySubtree(*t) : nullptr;
    if (added == nullptr) {
      FatalError(dialogs_, sub_item ? "Sorry, cannot create new item." : "Sorry, cannot create the new item.");
      return;
    }
  }
  // Pending edits of d are stored before anything moves.
  current_ = d_entry;
  CommitItem(d_entry);
  if (empty_item) {
    added = MakeEmptyItem(*d, kFrameworkItemHint, false);
    if (added == nullptr) {
      FatalError(dialogs_, "Out of memory.\nCannot add further items.\nPlease save and exit.");
      return;
    }
  }
  InsertAddedItem(d, d_entry, added, sub_item);
}

void XmlEditorDialogClass::AddCustom(bool sub_item) {
  const wxTreeItemId d_entry = tree_->GetSelection();
  DataItem* d = FindItemByEntry(d_entry);
  if (d == nullptr) return;
  if (!sub_item && d == dataset_root_) return;
  current_ = d_entry;
  CommitItem(d_entry);
  DataItem* added = MakeEmptyItem(*d, kCustomItemHint, true);
  if (added == nullptr) {
    FatalError(dialogs_, "Out of memory.\nCannot add further items.\nPlease save and exit.");
    return;
  }
  InsertAddedItem(d, d_entry, added, sub_item);
}

void XmlEditorDialogClass::DeleteSelected() {
  const wxTreeItemId entry = tree_->GetSelection();
  DataItem* d = FindItemByEntry(entry);
  if (d == nullptr || d == dataset_root_) return;
  if (d->type != "TBD") {
    if (dialogs_ == nullptr ||
        dialogs_->Message(kConfirmDelete, "Confirm",
                          BoxStyle(Icon::Question, Buttons::YesNo, BoxPlace::CentredOverParent)) != Answer::Yes) {
      return;
    }
  }
  // The commit shows edits made before the delete in the colours and the
  // modified flag; after it nothing refers to d any more.
  current_ = wxTreeItemId();
  CommitItem(entry);
  rurirud::Unlink(*d);
  if (trace_ != nullptr) trace_->TreeChanged();  // it refers to the items about to be freed
  ShowItem(nullptr);
  deleting_ = true;
  tree_->Delete(entry);
  deleting_ = false;
  FreeUnlinkedItem(d);
}

}  // namespace rurirud
