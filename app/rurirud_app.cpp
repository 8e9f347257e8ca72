#include "app/rurirud_app.h"

#include <wx/log.h>

#include "app/load_framework.h"
#include "app/rurirud_frame.h"
#include "app/window_program.h"
#include "dataset/standards.h"
#include "lock/lock_client.h"

namespace rurirud {

void TakeCommandLineDataset(AppContext& context, RurirudFrame& frame) {
  if (!context.command_line_dataset_loaded) return;
  ProjectDataset& dataset = context.dataset;
  dataset.path = context.command_line_dataset_path;
  if (AcquireDatasetLock(context.lock, dataset, true, *context.dialogs) == 1) {
    context.dataset_loaded = true;
    frame.ShowStatus(dataset.path);
  } else {
    dataset.path.clear();  // the items stay in memory but count as not loaded
  }
}

bool RurirudApp::OnInit() {
  // The command line has been read already; the toolkit's own parser is not used.
  const AppSettings& settings = context_.settings;
  auto* frame =
      new RurirudFrame(context_, nullptr, wxID_ANY, settings.do254_mode ? "DO-254 Rurirud" : "DO-178B Rurirud",
                       wxPoint(20, 20), wxSize(500, 340), wxDEFAULT_FRAME_STYLE);
  // The locate dialog of LoadFramework has no parent; later dialogs are shown over the window.
  if (!LoadFramework(context_)) {
    exit_status_ = 1;
    frame->Destroy();
    return false;
  }
  // A DO-178C framework (its root names it) builds and shows the same set
  // under the name of its standard.
  const StandardDetection framework = DetectStandard(context_.framework.root.item, ApplicabilityMarkings(), nullptr);
  if (!settings.do254_mode && framework.standard == FindStandard("DO-178C")) {
    context_.settings.do178c_framework = true;
    frame->SetTitle("DO-178C Rurirud");
  }
  dialogs_.SetParent(frame);
  frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame) dialogs_.SetParent(nullptr);
    event.Skip();
  });
  frame->Show(true);

  context_.lock.host = settings.lock_server_host;
  context_.lock.port = settings.lock_server_port;
  if (settings.lock_server_port != 0 &&
      ConnectLockServer(context_.lock, settings.lock_server_host, settings.lock_server_port) < 0) {
    dialogs_.Message("Cannot connect to the lock server.", "Fatal Error",
                     BoxStyle(Icon::Error, Buttons::Ok, BoxPlace::Unplaced));
    // The event loop ends as soon as the window is gone; the exit hook runs.
    frame->Destroy();
    return true;
  }

  TakeCommandLineDataset(context_, *frame);
  return true;
}

int RurirudApp::OnExit() {
  ReleaseDatasetLock(context_.lock, context_.dataset, dialogs_);
  context_.dataset.path.clear();
  wxApp::OnExit();
  return 0;
}

int RunWindowProgram(int argc, char** argv, AppContext& context) {
  WxDialogs dialogs;
  Dialogs* previous = context.dialogs;
  context.dialogs = &dialogs;
  int exit_status = 0;
  wxApp::SetInstance(new RurirudApp(context, dialogs, exit_status));
  // Toolkit errors go to standard error: one raised before the toolkit is up
  // (a display that cannot be opened) would otherwise abort the program
  // while trying to show a message box. The toolkit owns and frees the target.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  int loop_status = wxEntry(argc, argv);
  context.dialogs = previous;
  return exit_status != 0 ? exit_status : (loop_status < 0 ? 1 : loop_status);
}

}  // namespace rurirud
