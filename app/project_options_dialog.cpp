/*
 * Lays out a modal dialog and reports its outcome through a flag instead of a return code. The
 * caller constructs it, sets the tick with ShowLabelTrace, runs ShowModal, then reads accepted()
 * and the check box while the object still exists. The event table sends both buttons to handlers
 * that end the modal loop, and only OK sets the flag first.
 */
#include "app/project_options_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

namespace rurirud {

// clang-format off
wxBEGIN_EVENT_TABLE(ProjectOptionEditorClass, wxDialog)
  EVT_BUTTON(kIdProjectOptionsOk, ProjectOptionEditorClass::OnOk)
  EVT_BUTTON(kIdProjectOptionsCancel, ProjectOptionEditorClass::OnCancel)
wxEND_EVENT_TABLE()
// clang-format on

ProjectOptionEditorClass::ProjectOptionEditorClass(wxWindow* parent, wxWindowID id, const wxString& title,
                                                   const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog") {
  const wxString levels[] = {"Level A", "Level B", "Level C", "Level D", "Level E"};
  // One column, so the five levels stack vertically; the selection index follows the array, 0 for
  // Level A to 4 for Level E.
  software_level_ =
      new wxRadioBox(this, kIdSoftwareLevelRadioBox, "Assurance level", wxDefaultPosition, wxDefaultSize,
                     WXSIZEOF(levels), levels, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "SoftwareLevelRadioBox");
  software_level_->SetSelection(0);
  software_level_->SetToolTip("Set the DO-178 or DO-254 assurance level.");

  const wxString views[] = {"Relevant to requirements", "Relevant to design process", "Relevant to software level",
                            "All data"};
  view_level_ = new wxRadioBox(this, kIdViewLevelRadioBox, "Viewing level", wxDefaultPosition, wxDefaultSize,
                               WXSIZEOF(views), views, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "ViewLevelRadioBox");
  view_level_->SetSelection(0);
  // Disabled, so the user sees the four views but cannot move the selection from entry 0.
  view_level_->Enable(false);

  label_trace_ = new wxCheckBox(this, kIdLabelTraceCheck, "Label trace in the traceability notes", wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "LabelTraceCheck");
  // Only a starting value: ShowLabelTrace replaces it before the dialog is shown.
  label_trace_->SetValue(true);
  label_trace_->SetToolTip(
      "End each traceability note with what the item traces to and what traces to it, found from the labels.");

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kIdProjectOptionsOk, "OK"), 0, wxALL, 5);
  buttons->Add(new wxButton(this, kIdProjectOptionsCancel, "Cancel"), 0, wxALL, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(view_level_, 0, wxALIGN_CENTER | wxALL, 5);
  right->Add(label_trace_, 0, wxALIGN_CENTER | wxALL, 5);
  right->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(software_level_, 0, wxEXPAND | wxALL, 5);
  row->Add(right, 0, wxALL, 5);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(row, 0, wxALL, 5);
  SetSizer(top);
  SetEscapeId(kIdProjectOptionsCancel);  // Esc works as Cancel
  // Needs the finished sizer tree, and replaces the size given to the constructor with the one the
  // controls need.
  top->Fit(this);
}

void ProjectOptionEditorClass::ShowLabelTrace(bool on) { label_trace_->SetValue(on); }

// The flag is never set back to false, so each showing needs a new dialog object. It must be set
// here because both buttons end the loop with the same code 0.
void ProjectOptionEditorClass::OnOk(wxCommandEvent&) {
  accepted_ = true;
  EndModal(0);
}
void ProjectOptionEditorClass::OnCancel(wxCommandEvent&) { EndModal(0); }

}  // namespace rurirud
