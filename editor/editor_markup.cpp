// The markup choice, the wrapping buttons and the insertion buttons and
// wizards beside the item text box.
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "editor/rules/markup_logic.h"
#include "editor/wx_text.h"
#include "editor/xml_editor_dialog.h"

namespace rurirud {

void XmlEditorDialogClass::FillMarkupChoice(bool expert) {
  // The old tags go first, because this can be called again with the other list.
  markup_choice_->Clear();
  for (const std::string& tag : expert ? ExpertMarkupTags() : NoviceMarkupTags())
    markup_choice_->Append(wxString::FromUTF8(tag.c_str()));
  markup_choice_->SetColumns(expert ? 3 : 1);
  // The first entry is chosen at once so that the Markup button always has a tag.
  markup_choice_->SetSelection(0);
}

bool XmlEditorDialogClass::TextSelected() const {
  long from = 0;
  long to = 0;
  item_text_->GetSelection(&from, &to);
  return from != to;
}

// The from and to offsets count in the text before the replacement, the select offsets in the text
// after it, so Replace must come first. The selection is set last, since moving the insertion
// point drops a selection.
void XmlEditorDialogClass::ApplyEdit(const TextEdit& edit) {
  item_text_->Replace(static_cast<long>(edit.from), static_cast<long>(edit.to), ToWx(edit.replacement));
  item_text_->SetInsertionPoint(static_cast<long>(edit.select_to));
  item_text_->SetSelection(static_cast<long>(edit.select_from), static_cast<long>(edit.select_to));
}

void XmlEditorDialogClass::Wrap(WrapKind kind) {
  long from = 0;
  long to = 0;
  item_text_->GetSelection(&from, &to);
  std::string tag;
  // Only the Markup kind takes its tag from the choice; the other kinds pass an empty tag and are
  // told apart by kind alone.
  if (kind == WrapKind::Markup) {
    const int chosen = markup_choice_->GetSelection();
    if (chosen != wxNOT_FOUND) tag = markup_choice_->GetString(chosen).ToStdString();
  }
  // The edit is worked out on a UTF-32 copy, so offsets count code points and not UTF-8 bytes. No
  // result means that nothing is replaced or marked as modified.
  const std::optional<TextEdit> edit = WrapSelection(ToU32(item_text_->GetValue()), from, to, kind, tag);
  if (edit) {
    ApplyEdit(*edit);
    context_.dataset.modified = true;
  }
  item_text_->SetFocus();
}

// Shared last step of the fixed buttons and both wizards. The selection is read here, at insertion
// time, so it reflects the box as it is after any wizard has closed.
void XmlEditorDialogClass::InsertComposed(InsertKind kind, const std::string& fragment) {
  long from = 0;
  long to = 0;
  item_text_->GetSelection(&from, &to);
  const std::optional<TextEdit> edit = InsertFragment(ToU32(item_text_->GetValue()), from, to, kind, fragment);
  if (edit) {
    ApplyEdit(*edit);
    changed_ = true;
  }
  item_text_->SetFocus();
}

void XmlEditorDialogClass::InsertFixed(InsertKind kind) { InsertComposed(kind, FixedFragment(kind)); }

void XmlEditorDialogClass::RunListWizard() {
  // A selection ends the list wizard before its first question, unlike the table wizard, which
  // asks first.
  if (TextSelected() || dialogs_ == nullptr) {
    item_text_->SetFocus();
    return;
  }
  const std::optional<std::string> fragment = AskListFragment(*dialogs_);
  if (fragment)
    InsertComposed(InsertKind::List, *fragment);
  else
    item_text_->SetFocus();
}

void XmlEditorDialogClass::RunTableWizard() {
  if (dialogs_ == nullptr) return;
  const std::optional<std::string> fragment = AskTableFragment(*dialogs_);
  // The selection is looked at only now, once every question was answered.
  if (fragment)
    InsertComposed(InsertKind::Table, *fragment);
  else
    item_text_->SetFocus();
}

}  // namespace rurirud
