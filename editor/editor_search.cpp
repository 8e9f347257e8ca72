// Search and navigation in the editor: the search button, find again, and
// back and next between the items of one document.
#include <cstdio>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "editor/search_box.h"
#include "editor/tree_entry.h"
#include "editor/wx_text.h"
#include "editor/xml_editor_dialog.h"

namespace rurirud {

namespace {}  // namespace

void XmlEditorDialogClass::OpenSearch() {
  SearchBoxClass box(*this);
  box.Centre();
  // A zero result leaves the button as it was, so an earlier search can still be repeated.
  if (box.ShowModal() != 0) find_again_->Enable();
}

void XmlEditorDialogClass::SelectAndReload(DataItem& item) {
  // Walks from the item up to the root, opening each entry that has children, so the item ends up
  // visible in the tree.
  for (DataItem* a = &item; a != nullptr; a = a->parent) {
    const wxTreeItemId entry = EntryOf(a);
    if (entry.IsOk() && tree_->ItemHasChildren(entry)) tree_->Expand(entry);
  }
  const wxTreeItemId entry = EntryOf(&item);
  if (!entry.IsOk()) return;
  tree_->SelectItem(entry);
  tree_->EnsureVisible(entry);
  // Forces the boxes to be filled even when the item was already selected, where selecting it
  // again may change nothing.
  ReloadSelection();
}

// Looks first in the rest of the shown text, then in the items after the current one.
void XmlEditorDialogClass::FindAgain() {
  find_again_->Enable();
  DataItem* d = FindItemByEntry(tree_->GetSelection());
  if (d == nullptr) return;
  long from = 0;
  long to = 0;
  item_text_->GetSelection(&from, &to);
  if (to < from) to = from;
  if (to < 0) to = 0;
  if (search_.descriptive_text && PassesDocumentFilter(search_, *d)) {
    const std::u32string needle = LowerText(DecodeStoredText(search_.text));
    // The lower-case form is kept in search_, so the item search below also receives it.
    search_.text = EncodeStoredText(needle);
    const std::u32string value = LowerText(ToU32(item_text_->GetValue()));
    // Starting at the end of the selection skips the hit found last time: with 5 to 8 selected,
    // the search resumes at 8. The box's live text is used, including edits not yet committed.
    const std::size_t at = FindText(value, needle, static_cast<std::size_t>(to));
    if (at != std::u32string::npos) {
      const long end = static_cast<long>(at + needle.size());
      item_text_->SetInsertionPoint(end);
      item_text_->SetSelection(static_cast<long>(at), end);
      item_text_->SetFocus();
      return;
    }
  }
  const std::optional<SearchHit> hit = FindInItemsAfter(*d, search_);
  if (!hit) return;
  std::printf("------------------------------------\n");
  std::printf("FindAgainButton (2):  desire %ld %ld\n", hit->start, hit->end);
  // The item must be shown before the hit is selected, because loading it replaces the box's text
  // and with it any selection.
  SelectAndReload(*hit->item);
  item_text_->SetInsertionPoint(hit->end);
  item_text_->SetSelection(hit->start, hit->end);
  long actual_from = 0;
  long actual_to = 0;
  item_text_->GetSelection(&actual_from, &actual_to);
  std::printf("FindAgainButton (2):  actual %ld %ld\n", actual_from, actual_to);
  std::fflush(stdout);
  item_text_->SetFocus();
}

void XmlEditorDialogClass::GoToNextOfDocument() {
  // The position in the navigation choice serves directly as the document index, so the order of
  // its entries matters.
  const int j = navigation_->GetSelection();
  if (j == wxNOT_FOUND) return;
  DataItem* d = FindItemByEntry(tree_->GetSelection());
  if (d == nullptr) return;
  DataItem* found = NextOfDocument(*d, j);
  if (found != nullptr) SelectAndReload(*found);
}

void XmlEditorDialogClass::GoToPreviousOfDocument() {
  const int j = navigation_->GetSelection();
  // Going back also needs the root, since PreviousOfDocument is given it as well as the current
  // item.
  if (j == wxNOT_FOUND || dataset_root_ == nullptr) return;
  DataItem* d = FindItemByEntry(tree_->GetSelection());
  if (d == nullptr) return;
  DataItem* found = PreviousOfDocument(*dataset_root_, *d, j);
  if (found != nullptr) SelectAndReload(*found);
}

}  // namespace rurirud
