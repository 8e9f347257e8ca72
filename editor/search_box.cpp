/*
 * Builds the search dialog on top of the editor's own settings object and writes the author's
 * choices back into it. The constructor creates the controls first and then fills them from those
 * settings. Each check box is stored as soon as it changes, through OnCheck, while the text is
 * stored only by PressSearch. Cancelling therefore leaves the stored text as it was but keeps
 * changed boxes. Every way out ends in Finish, which records the result.
 */
#include "editor/search_box.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/wx_text.h"
#include "editor/xml_editor_dialog.h"

namespace rurirud {

// Check boxes and buttons are caught for any id, because the document boxes have ids computed from
// their index; the handlers sort them out.
wxBEGIN_EVENT_TABLE(SearchBoxClass, wxDialog)
  EVT_CHECKBOX(wxID_ANY, SearchBoxClass::OnCheckEvent)
  EVT_BUTTON(wxID_ANY, SearchBoxClass::OnButtonEvent)
  EVT_CLOSE(SearchBoxClass::OnCloseEvent)
wxEND_EVENT_TABLE()

SearchBoxClass::SearchBoxClass(XmlEditorDialogClass& editor)
    : wxDialog(&editor, wxID_ANY, "Define search parameters", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      editor_(editor) {
  const wxFont bold12(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold());
  auto styled = [&bold12](wxWindow* w) {
    w->SetFont(bold12);
    return w;
  };

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(styled(new wxStaticText(this, wxID_ANY, "Text for search:")), 0, wxBOTTOM, 4);
  text_ = new wxTextCtrl(this, kIdText, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
  left->Add(text_, 0, wxBOTTOM, 8);
  titles_ = new wxCheckBox(this, kIdTitles, "Search titles");
  descriptive_ = new wxCheckBox(this, kIdDescriptive, "Search descriptive text");
  hints_ = new wxCheckBox(this, kIdHints, "Search hints");
  for (wxCheckBox* box : {titles_, descriptive_, hints_}) left->Add(styled(box), 0, wxBOTTOM, 4);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(styled(new wxButton(this, kIdSearch, "Search")), 0, wxRIGHT, 8);
  buttons->Add(styled(new wxButton(this, kIdCancel, "Cancel")), 0);
  left->AddStretchSpacer();
  left->Add(buttons, 0, wxTOP, 8);

  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* first = new wxBoxSizer(wxVERTICAL);
  auto* second = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < kDocumentCount; ++i) {
    // The label only holds the place until the document code is set below, and the box stays
    // disabled until the settings decide.
    documents_[i] = new wxCheckBox(this, kIdFirstDocument + i, "WWWW");
    styled(documents_[i]);
    documents_[i]->Disable();
    (i < 7 ? first : second)->Add(documents_[i], 0, wxBOTTOM, 2);
  }
  columns->Add(first, 0, wxRIGHT, 8);
  columns->Add(second, 0);
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(columns, 0);
  all_docs_ = new wxCheckBox(this, kIdAllDocs, "All docs");
  right->Add(styled(all_docs_), 0, wxTOP, 6);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(left, 0, wxEXPAND | wxALL, 8);
  top->Add(right, 0, wxALL, 8);
  SetSizerAndFit(top);

  // Labels and states from the editor's settings.
  const bool do254 = editor.context().settings.do254_mode;
  const SearchSettings& settings = editor.search_settings();
  for (int i = 0; i < kDocumentCount; ++i) {
    documents_[i]->SetLabel(do254 ? kDocumentKinds[i].do254_code : kDocumentKinds[i].do178b_code);
    documents_[i]->SetValue(settings.documents[i]);
    documents_[i]->Enable(!settings.all_documents);
  }
  titles_->SetValue(settings.titles);
  descriptive_->SetValue(settings.descriptive_text);
  hints_->SetValue(settings.hints);
  all_docs_->SetValue(settings.all_documents);
  // ChangeValue, unlike SetValue, sends no text event.
  text_->ChangeValue(StoredToWx(settings.text));
  // The real labels differ in width from the placeholders, so the size is worked out a second
  // time.
  Fit();
  Centre();
}

void SearchBoxClass::OnCheck(int id, bool checked) {
  SearchSettings& settings = editor_.search_settings();
  if (id >= kIdFirstDocument && id < kIdFirstDocument + kDocumentCount) {
    // The offset from the first id is the document index: kIdFirstDocument + 2 sets documents[2].
    settings.documents[id - kIdFirstDocument] = checked;
  } else if (id == kIdTitles) {
    settings.titles = checked;
  } else if (id == kIdDescriptive) {
    settings.descriptive_text = checked;
  } else if (id == kIdHints) {
    settings.hints = checked;
  } else if (id == kIdAllDocs) {
    settings.all_documents = checked;
    // The boxes are greyed but keep their marks, so clearing "All docs" brings the earlier choice
    // of documents back.
    for (wxCheckBox* box : documents_) box->Enable(!checked);
  }
}

void SearchBoxClass::PressSearch() {
  // The text must be in the shared settings before FindAgain runs, since that call is handed
  // nothing.
  editor_.search_settings().text = WxToStored(text_->GetValue());
  editor_.FindAgain();
  Finish(1);
}

void SearchBoxClass::PressCancel() { Finish(0); }

void SearchBoxClass::Finish(int result) {
  result_ = result;
  // EndModal is valid only while the dialog runs modally; shown any other way, it is just hidden
  // and can be shown again.
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

void SearchBoxClass::OnCheckEvent(wxCommandEvent& event) { OnCheck(event.GetId(), event.IsChecked()); }

void SearchBoxClass::OnButtonEvent(wxCommandEvent& event) {
  if (event.GetId() == kIdSearch)
    PressSearch();
  else if (event.GetId() == kIdCancel)
    PressCancel();
  else
    event.Skip();
}

// The event is not skipped, so wxDialog's own close handling does not run and closing counts as a
// cancel.
void SearchBoxClass::OnCloseEvent(wxCloseEvent&) { Finish(0); }

}  // namespace rurirud
