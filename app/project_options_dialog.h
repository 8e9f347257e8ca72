// The "Project options" dialog: an assurance level and a viewing level are
// offered, nothing is stored (a placeholder for project-wide options).
#pragma once

#include <wx/dialog.h>

class wxRadioBox;

namespace rurirud {

enum ProjectOptionId {
  kIdSoftwareLevelRadioBox = 10083,
  kIdViewLevelRadioBox = 10084,
  kIdProjectOptionsOk = 10085,
  kIdProjectOptionsCancel = 10086,
};

class ProjectOptionEditorClass : public wxDialog {
 public:
  ProjectOptionEditorClass(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style);

  wxRadioBox* software_level() const { return software_level_; }
  wxRadioBox* view_level() const { return view_level_; }

  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

 private:
  wxRadioBox* software_level_ = nullptr;
  wxRadioBox* view_level_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace rurirud
