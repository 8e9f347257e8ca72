#include "startup/startup_batch.h"

#include <string>

#include "dataset/standards.h"
#include "docgen/build_documents.h"

namespace rurirud {

namespace {
const char kNoDataset[] = "Rurirud database not specified or not found.\n";
const char kSuccess[] = "Success!\n";
const char kBuildFailed[] = "There was an error building the documents.\n";

// A dataset made for the other standard still builds, into documents of the
// wrong set with the wrong levels: said once, before the build. The texts
// name the applicability markings, so they are said only where the markings
// tell the standard; the templates are not read for a warning.
void WarnOfOtherStandard(const AppContext& context, std::ostream& err) {
  const StandardDetection found =
      DetectStandard(context.dataset.root.item, context.command_line_dataset_markings, nullptr);
  const bool other =
      found.standard != nullptr && found.by_markings && found.standard->do254_mode != context.settings.do254_mode;
  const std::string& path = context.command_line_dataset_path;
  if (other && !context.settings.do254_mode) {
    err << "Warning: \"" << path
        << "\" holds DO-254 markings (control categories and no objective value), but the documents are built "
           "for DO-178B; give --DO-254 before the dataset to build its DO-254 documents.\n";
  } else if (other) {
    err << "Warning: \"" << path
        << "\" holds DO-178B objective values, but the documents are built for DO-254 (--DO-254); leave "
           "--DO-254 out to build its DO-178B documents.\n";
  }
  err << std::flush;
}

}  // namespace

Answer BatchDialogs::Message(const std::string&, const std::string&, MessageStyle style) {
  switch (style.buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::Cancel:
      return Answer::Cancel;
    case Buttons::YesNo:
      break;
  }
  return Answer::No;
}

std::optional<std::string> BatchDialogs::OpenFile(const FileDialogSpec&) { return std::nullopt; }
std::optional<std::string> BatchDialogs::SaveFile(const FileDialogSpec&) { return std::nullopt; }
std::optional<long> BatchDialogs::Number(const NumberDialogSpec&) { return std::nullopt; }
std::optional<int> BatchDialogs::SingleChoice(const ChoiceDialogSpec&) { return std::nullopt; }

int RunBatch(AppContext& context, std::ostream& err) {
  if (!context.command_line_dataset_loaded) {
    err << kNoDataset << std::flush;
    return 1;
  }
  context.dataset.path = context.command_line_dataset_path;
  WarnOfOtherStandard(context, err);
  BatchDialogs dialogs;
  Diagnostics& console = ConsoleDiagnostics();
  bool snapshot_failed = false;
  int result = BuildDocuments(true, context.dataset, context.settings, dialogs, console, &snapshot_failed);
  // The documents stay, but a build without its snapshot (the baseline that
  // later comparisons start from) has not done all it should.
  if (snapshot_failed) result = 1;
  console.Flush();  // the build's own lines come before the status line
  err << (result == 0 ? kSuccess : kBuildFailed) << std::flush;
  return result == 0 ? 0 : 1;
}

}  // namespace rurirud
