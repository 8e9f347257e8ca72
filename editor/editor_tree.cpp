// The item tree of the editor: filling it, finding items from entries, the
// selection handling with its commit, showing an item, and the toggles.
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "editor/editor_images.h"
#include "editor/rules/commit_logic.h"
#include "editor/rules/item_rules_logic.h"
#include "editor/tree_entry.h"
#include "editor/wx_text.h"
#include "editor/xml_editor_dialog.h"
#include "objectives/item_objectives.h"

namespace rurirud {

namespace {

// Each tree entry carries its item, so finding the item of an entry costs the
// same on a dataset of any size.
struct EntryData : wxTreeItemData {
  explicit EntryData(DataItem* i) : item(i) {}
  DataItem* item;
};

wxColour ToWxColour(const Rgb* colour) {
  const Rgb& c = colour != nullptr ? *colour : kLoadedColour;
  return wxColour(c.red, c.green, c.blue);
}

}  // namespace

wxTreeItemId XmlEditorDialogClass::AppendEntry(const wxTreeItemId& parent, DataItem& item) {
  const wxTreeItemId entry = tree_->AppendItem(parent, StoredToWx(item.title), -1, -1, new EntryData(&item));
  item.tree_entry = entry.GetID();
  return entry;
}

wxTreeItemId XmlEditorDialogClass::InsertEntryAfter(const wxTreeItemId& parent, const wxTreeItemId& previous,
                                                    DataItem& item) {
  const wxTreeItemId entry =
      previous.IsOk() ? tree_->InsertItem(parent, previous, StoredToWx(item.title), -1, -1, new EntryData(&item))
                      : tree_->PrependItem(parent, StoredToWx(item.title), -1, -1, new EntryData(&item));
  item.tree_entry = entry.GetID();
  return entry;
}

void XmlEditorDialogClass::FillTree() {
  current_ = wxTreeItemId();
  if (dataset_root_ == nullptr) return;
  const wxTreeItemId root_entry =
      tree_->AddRoot(StoredToWx(dataset_root_->title), -1, -1, new EntryData(dataset_root_));
  dataset_root_->tree_entry = root_entry.GetID();
  tree_->SetItemTextColour(root_entry, ToWxColour(dataset_root_->colour));
  // Pre-order with an explicit stack: depth comes from files.
  std::vector<DataItem*> pending;
  if (dataset_root_->child != nullptr) pending.push_back(dataset_root_->child);
  while (!pending.empty()) {
    DataItem* item = pending.back();
    pending.pop_back();
    const wxTreeItemId entry = AppendEntry(EntryOf(item->parent), *item);
    if (item->colour != nullptr && *item->colour != kLoadedColour)
      tree_->SetItemTextColour(entry, ToWxColour(item->colour));
    else
      tree_->SetItemTextColour(entry, *wxBLACK);
    if (item->next != nullptr) pending.push_back(item->next);
    if (item->child != nullptr) pending.push_back(item->child);
  }
  tree_->Expand(root_entry);
}

void XmlEditorDialogClass::AddSubtreeEntries(DataItem& top) {
  std::vector<DataItem*> pending;
  if (top.child != nullptr) pending.push_back(top.child);
  while (!pending.empty()) {
    DataItem* item = pending.back();
    pending.pop_back();
    AppendEntry(EntryOf(item->parent), *item);
    if (item->next != nullptr) pending.push_back(item->next);
    if (item->child != nullptr) pending.push_back(item->child);
  }
}

void XmlEditorDialogClass::ForgetTreeEntries() {
  if (dataset_root_ == nullptr) return;
  for (DataItem* item = dataset_root_; item != nullptr; item = NextInReadingOrder(item)) item->tree_entry = nullptr;
}

DataItem* XmlEditorDialogClass::FindItemByEntry(const wxTreeItemId& entry) const {
  if (!entry.IsOk()) return nullptr;
  auto* data = static_cast<EntryData*>(tree_->GetItemData(entry));
  if (data == nullptr || data->item == nullptr || data->item->tree_entry != entry.GetID()) return nullptr;
  return data->item;
}

void XmlEditorDialogClass::ReloadSelection() {
  reload_ = true;
  HandleSelection(wxTreeItemId());
}

void XmlEditorDialogClass::HandleSelection(const wxTreeItemId& event_entry) {
  if (deleting_) return;
  // Selecting the entry that is already shown does nothing at all.
  if (!reload_ && event_entry.IsOk() && event_entry == current_) return;
  add_custom_->Enable();
  add_sub_custom_->Enable();
  // The template add buttons and delete as a selection leaves them when no
  // item is shown; an item shown sets its own. Each button is set once, to
  // its final state: a state set and then set back still redraws it.
  ItemButtons without_item{framework_editing_, framework_editing_, framework_editing_};
  wxTreeItemId entry = event_entry;
  if (reload_) {
    entry = tree_->GetSelection();
    reload_ = false;
    current_ = entry;
    if (entry.IsOk()) CommitItem(entry);
  } else {
    if (dataset_root_ != nullptr && event_entry.IsOk() && event_entry == EntryOf(dataset_root_)) {
      without_item.add_template = false;
      without_item.delete_item = false;
    }
    if (current_.IsOk()) CommitItem(current_);
    current_ = event_entry;
  }
  DataItem* item = FindItemByEntry(entry);
  if (item == nullptr) SetItemButtons(without_item);
  ShowItem(item);
}

void XmlEditorDialogClass::OnTreeSelection(wxTreeEvent& event) { HandleSelection(event.GetItem()); }

void XmlEditorDialogClass::OnTreeEndLabelEdit(wxTreeEvent& event) {
  // The new label becomes the title at the next commit.
  event.Skip();
}

void XmlEditorDialogClass::ColourChain(DataItem& item) {
  for (DataItem* a = &item; a != nullptr; a = a->parent) {
    const wxTreeItemId entry = EntryOf(a);
    if (entry.IsOk()) tree_->SetItemTextColour(entry, edited_colour_);
  }
}

void XmlEditorDialogClass::CommitItem(const wxTreeItemId& entry) {
  // A title still being typed in place is accepted first, as the tree would
  // accept it once it loses the focus (which comes only after a click has
  // changed the selection, and never before the close box ends the editor).
  if (tree_->GetEditControl() != nullptr) tree_->EndEditLabel(entry, false);
  DataItem* item = FindItemByEntry(entry);
  if (item == nullptr) return;
  std::string text;
  std::string title;
  std::string hint;
  ControlValues values;
  wxString text_value;
  wxString hint_value;
  // The boxes hold the fields of the shown item only; another item never
  // receives them.
  if (item == shown_item_) {
    text_value = item_text_->GetValue();
    if (text_value != loaded_text_) {
      text = WxToStored(text_value);
      values.text = &text;
    }
    hint_value = hint_box_->GetValue();
    if (hint_value != loaded_hint_) {
      hint = WxToStored(hint_value);
      values.hint = &hint;
    }
  }
  const wxString label = tree_->GetItemText(entry);
  if (label != StoredToWx(item->title)) {
    title = WxToStored(label);
    values.title = &title;
  }
  CommitState state;
  state.framework_editing = framework_editing_;
  state.changed_flag = &changed_;
  state.dataset_modified = &context_.dataset.modified;
  state.dialogs = dialogs_;
  const CommitOutcome outcome = CommitFields(*item, values, state);
  if (trace_ != nullptr && (values.text != nullptr || values.title != nullptr)) trace_->ItemChanged(*item);
  if (item == shown_item_ && outcome != CommitOutcome::OutOfMemory) {
    if (values.text != nullptr) loaded_text_ = text_value;
    if (values.hint != nullptr) loaded_hint_ = hint_value;
  }
  if (outcome == CommitOutcome::Coloured) ColourChain(*item);
}

void XmlEditorDialogClass::PutFields(DataItem* item) {
  shown_item_ = item;
  item_text_->ChangeValue(item != nullptr ? StoredToWx(item->text) : wxString());
  wxString hint = item != nullptr ? StoredToWx(item->hint) : wxString();
  // Outside framework editing the hint box is read-only: the objectives the
  // item serves and its trace follow the hint there. They are no part of the
  // hint, and the commit compares with what was shown, so they are never stored.
  if (item != nullptr && !framework_editing_ && template_root_ != nullptr && !objectives_.objectives.empty()) {
    hint += StoredToWx(ObjectivesNote(*item, *template_root_, objectives_));
  }
  if (item != nullptr && !framework_editing_ && trace_ != nullptr) hint += StoredToWx(trace_->Note(*item));
  hint_box_->ChangeValue(hint);
  loaded_text_ = item_text_->GetValue();
  loaded_hint_ = hint_box_->GetValue();
}

XmlEditorDialogClass::ItemButtons XmlEditorDialogClass::ButtonsFor(DataItem& item) const {
  if (&item == dataset_root_) return ItemButtons{false, false, false};
  if (framework_editing_) return ItemButtons{true, true, true};
  const DataItem* m = template_root_ != nullptr ? FindTemplateMatch(item, *template_root_) : nullptr;
  return ItemButtons{SiblingRule(item, m) != nullptr, SubItemRule(item, m) != nullptr, true};
}

void XmlEditorDialogClass::SetItemButtons(const ItemButtons& buttons) {
  add_template_->Enable(buttons.add_template);
  add_sub_template_->Enable(buttons.add_sub_template);
  delete_->Enable(buttons.delete_item);
}

void XmlEditorDialogClass::ShowItem(DataItem* item) {
  // The boxes and buttons whose content changes redraw themselves; the
  // others are left alone, so that a selection draws only what it changed.
  ShowFlags(item);
  PutFields(item);
  if (item != nullptr) SetItemButtons(ButtonsFor(*item));
}

void XmlEditorDialogClass::ShowObjective(int level, unsigned value) {
  if (value > 2) value = 0;
  if (objective_shown_[level] == static_cast<int>(value)) return;
  objective_shown_[level] = static_cast<int>(value);
  objective_buttons_[level]->SetBitmapLabel(objective_bitmaps_[value]);
  objective_buttons_[level]->SetBitmapDisabled(objective_bitmaps_[value]);  // legible while read-only
}

void XmlEditorDialogClass::ShowCategory(int level, unsigned value) {
  if (value > 2) value = 0;
  if (category_shown_[level] == static_cast<int>(value)) return;
  category_shown_[level] = static_cast<int>(value);
  category_buttons_[level]->SetBitmapLabel(category_bitmaps_[value]);
  category_buttons_[level]->SetBitmapDisabled(category_bitmaps_[value]);
}

void XmlEditorDialogClass::ShowFlags(DataItem* item) {
  const std::array<bool, kDocumentCount> sections =
      item != nullptr ? SectionFlags(*item) : std::array<bool, kDocumentCount>{};
  for (int i = 0; i < kDocumentCount; ++i) {
    section_checks_[i]->SetValue(sections[i]);
    item_checks_[i]->SetValue(item != nullptr && item->documents[i] != 0);
  }
  for (int l = 0; l < kLevelCount; ++l) {
    const uint32_t entry = item != nullptr ? item->applicability[kFirstLevelEntry + l] : 0;
    ShowObjective(l, ObjectiveValue(entry));
    ShowCategory(l, ControlCategory(entry));
  }
}

void XmlEditorDialogClass::ToggleDocument(int index) {
  if (index < 0 || index >= kDocumentCount) return;
  const wxTreeItemId entry = tree_->GetSelection();
  DataItem* item = FindItemByEntry(entry);
  if (item == nullptr) return;
  changed_ = true;
  item->documents[index] = item_checks_[index]->GetValue() ? 1 : 0;
  CommitItem(entry);
}

void XmlEditorDialogClass::CycleObjective(int level) {
  if (level < 0 || level >= kLevelCount) return;
  const wxTreeItemId entry = tree_->GetSelection();
  DataItem* item = FindItemByEntry(entry);
  if (item == nullptr) return;
  changed_ = true;
  uint32_t& value = item->applicability[kFirstLevelEntry + level];
  value = rurirud::CycleObjective(value);
  ShowObjective(level, ObjectiveValue(value));
  CommitItem(entry);
}

void XmlEditorDialogClass::CycleControlCategory(int level) {
  if (level < 0 || level >= kLevelCount) return;
  const wxTreeItemId entry = tree_->GetSelection();
  DataItem* item = FindItemByEntry(entry);
  if (item == nullptr) return;
  changed_ = true;
  uint32_t& value = item->applicability[kFirstLevelEntry + level];
  value = rurirud::CycleControlCategory(value);
  ShowCategory(level, ControlCategory(value));
  CommitItem(entry);
}

}  // namespace rurirud
