// The process-wide state of Rurirud: settings, the two trees, the lock
// client and the dialogs seam. main() owns the one instance; only app/ and
// editor/ reach for it.
#pragma once

#include <string>

#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"
#include "interfaces/dialogs.h"
#include "interfaces/settings.h"
#include "lock/lock_client.h"

namespace rurirud {

struct AppContext {
  AppSettings settings;
  ProjectDataset dataset;
  Framework framework;
  LockClient lock;
  Dialogs* dialogs = nullptr;      // set by whoever shows dialogs (the GUI, or tests)
  bool dataset_loaded = false;     // the main window's "dataset loaded" flag
  bool framework_editing = false;  // "Modify framework" check item; read when the editor opens
  // Kept only while start-up runs.
  std::string command_line_dataset_path;
  bool command_line_dataset_loaded = false;
  ApplicabilityMarkings command_line_dataset_markings;  // as its file held them
};

}  // namespace rurirud
