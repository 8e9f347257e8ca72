// The application object of the window program.
#pragma once

#include <wx/app.h>

#include "dialogs/wx_dialogs.h"
#include "startup/app_context.h"

namespace rurirud {

class RurirudFrame;

// A dataset loaded from the command line becomes the open dataset once its
// lock is taken (or read-only chosen); otherwise its path is cleared.
void TakeCommandLineDataset(AppContext& context, RurirudFrame& frame);

class RurirudApp : public wxApp {
 public:
  // `exit_status` receives the process status when start-up ends the program.
  RurirudApp(AppContext& context, WxDialogs& dialogs, int& exit_status)
      : context_(context), dialogs_(dialogs), exit_status_(exit_status) {}

  // The GUI start: main window, framework, lock server, command-line dataset.
  bool OnInit() override;
  // Runs after the event loop: releases the dataset lock.
  int OnExit() override;

 private:
  AppContext& context_;
  WxDialogs& dialogs_;
  int& exit_status_;
};

}  // namespace rurirud
