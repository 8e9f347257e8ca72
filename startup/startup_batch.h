// Batch mode: build the documents of the dataset named on the command line,
// without any window.
#pragma once

#include <ostream>

#include "interfaces/dialogs.h"
#include "startup/app_context.h"

namespace rurirud {

// Dialogs for a run without a window: shows nothing and declines every
// question, so nothing can wait for an answer that never comes.
class BatchDialogs : public Dialogs {
 public:
  Answer Message(const std::string& text, const std::string& caption, MessageStyle style) override;
  std::optional<std::string> OpenFile(const FileDialogSpec& request) override;
  std::optional<std::string> SaveFile(const FileDialogSpec& request) override;
  std::optional<long> Number(const NumberDialogSpec& request) override;
  std::optional<int> SingleChoice(const ChoiceDialogSpec& request) override;
};

// Runs the batch build for `context` and returns the process exit status;
// the closing status line goes to `err`.
int RunBatch(AppContext& context, std::ostream& err);

}  // namespace rurirud
