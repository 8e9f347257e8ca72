// The "Project options" dialog: an assurance level and a viewing level are
// offered and not stored; the label trace of the traceability notes is a
// project option that OK keeps.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxRadioBox;

namespace rurirud {

enum ProjectOptionId {
  kIdSoftwareLevelRadioBox = 10083,
  kIdViewLevelRadioBox = 10084,
  kIdProjectOptionsOk = 10085,
  kIdProjectOptionsCancel = 10086,
  kIdLabelTraceCheck = 10087,
};

class ProjectOptionEditorClass : public wxDialog {
 public:
  ProjectOptionEditorClass(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style);

  wxRadioBox* software_level() const { return software_level_; }
  wxRadioBox* view_level() const { return view_level_; }
  wxCheckBox* label_trace() const { return label_trace_; }

  // The label trace box starts as `on`; after the dialog, whether OK closed it.
  void ShowLabelTrace(bool on);
  bool accepted() const { return accepted_; }

  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

 private:
  wxRadioBox* software_level_ = nullptr;
  wxRadioBox* view_level_ = nullptr;
  wxCheckBox* label_trace_ = nullptr;
  bool accepted_ = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace rurirud
