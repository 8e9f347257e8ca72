// The dialog in which the author sets up a search: the text, the fields to
// compare and the documents whose items are searched.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "dataset/data_item.h"

class wxCheckBox;
class wxTextCtrl;

namespace rurirud {

class XmlEditorDialogClass;

class SearchBoxClass : public wxDialog {
 public:
  enum ControlId {
    kIdText = 10200,
    kIdTitles,
    kIdDescriptive,
    kIdHints,
    kIdAllDocs,
    kIdSearch,
    kIdCancel,
    kIdFirstDocument = 10220,  // + document index
  };

  // Shows the editor's search settings; every control writes them at once.
  explicit SearchBoxClass(XmlEditorDialogClass& editor);

  // The handlers, callable directly on the real controls.
  void OnCheck(int id, bool checked);
  void PressSearch();
  void PressCancel();

  wxTextCtrl* text_box() const { return text_; }
  wxCheckBox* document_box(int i) const { return documents_[i]; }
  wxCheckBox* titles_box() const { return titles_; }
  wxCheckBox* descriptive_box() const { return descriptive_; }
  wxCheckBox* hints_box() const { return hints_; }
  wxCheckBox* all_docs_box() const { return all_docs_; }
  int result() const { return result_; }

 private:
  void Finish(int result);
  void OnCheckEvent(wxCommandEvent& event);
  void OnButtonEvent(wxCommandEvent& event);
  void OnCloseEvent(wxCloseEvent& event);

  XmlEditorDialogClass& editor_;
  wxTextCtrl* text_ = nullptr;
  wxCheckBox* titles_ = nullptr;
  wxCheckBox* descriptive_ = nullptr;
  wxCheckBox* hints_ = nullptr;
  wxCheckBox* all_docs_ = nullptr;
  std::array<wxCheckBox*, kDocumentCount> documents_{};
  int result_ = -1;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace rurirud
