#include "editor/open_editor.h"

#include <cstdio>

#include <wx/dialog.h>
#include <wx/frame.h>

#include "app/app_context.h"

namespace rurirud {

namespace {
const char kNoDatasetMessage[] =
    "There is no project-dataset file loaded at the moment.\n"
    "You will have to open a file before editing it.\n";
}  // namespace

void OpenEditor(wxFrame* frame, AppContext& context) {
  const AppSettings& settings = context.settings;
  std::printf("%d %d %d %d\n", 0, 0, settings.max_editor_width, settings.max_editor_height);
  std::fflush(stdout);
  if (!context.dataset_loaded) {
    if (context.dialogs != nullptr) {
      MessageStyle style;
      style.icon = Icon::Exclamation;
      style.buttons = Buttons::Ok;
      style.centred = true;
      context.dialogs->Message(kNoDatasetMessage, "Sorry!", style);
    }
    return;
  }
  const char* title =
      settings.do254_mode ? "DO-254 documentation dataset editor" : "DO-178B documentation dataset editor";
  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
  if (!settings.resize_workaround) style |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
  wxDialog dialog(frame, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition,
                  wxSize(settings.max_editor_width, settings.max_editor_height), style);
  dialog.CentreOnScreen(wxBOTH);
  dialog.ShowModal();
  if (frame != nullptr && frame->GetStatusBar() != nullptr)
    frame->SetStatusText(wxString::FromUTF8(context.dataset.path.c_str()), 0);
}

}  // namespace rurirud
