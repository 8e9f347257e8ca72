#include "startup/startup_batch.h"

#include <string>

#include "base/program_location.h"
#include "dataset/standards.h"
#include "docgen/build_documents.h"

namespace rurirud {

namespace {
const char kNoDataset[] = "Rurirud database not specified or not found.\n";
const char kSuccess[] = "Success!\n";
const char kBuildFailed[] = "There was an error building the documents.\n";

// The standard whose documents a dataset told to be made for `detection`
// would want, when its signals (not a guess from templates) tell it and it
// is of the other mode than the build's; nullptr otherwise.
const Standard* OtherModeStandard(const StandardDetection& detection, bool do254_build) {
  if (!ModeToldByDataset(detection) || detection.standard->do254_mode == do254_build) return nullptr;
  return detection.standard;
}

// A dataset made for the other mode would build into documents of the wrong
// set with the wrong levels: refused, both standards named, unless
// --any-standard asks for the build; then it is said once, before the build.
// The texts of that warning name the markings, so it is said only where the
// markings tell the standard. False: nothing may be built.
bool CheckStandard(const AppContext& context, std::ostream& err) {
  const StandardDetection found =
      DetectStandard(context.dataset.root.item, context.command_line_dataset_markings, nullptr);
  const bool do254_build = context.settings.do254_mode;
  const Standard* other = OtherModeStandard(found, do254_build);
  if (other == nullptr) return true;
  const std::string& path = context.command_line_dataset_path;
  if (!context.settings.any_standard) {
    // Named precisely (DO-178B or DO-178C) with the program's own templates,
    // read only for this refusal.
    FrameworkTemplates templates(ProgramDataDirectory());
    const StandardDetection precise =
        DetectStandard(context.dataset.root.item, context.command_line_dataset_markings, &templates);
    if (precise.standard != nullptr && precise.standard->do254_mode == other->do254_mode) other = precise.standard;
    err << "Error: \"" << path << "\" was made for " << other->name << " (" << WhatToldStandard(found)
        << " say so), but the documents would be built for " << (do254_build ? "DO-254" : "DO-178B") << "; "
        << (do254_build ? "leave --DO-254 out" : "give --DO-254 before the dataset") << " to build its "
        << (do254_build ? "DO-178B" : "DO-254")
        << " documents, or add --any-standard to build these. Nothing was built.\n"
        << std::flush;
    return false;
  }
  if (!found.by_markings) return true;
  if (!do254_build) {
    err << "Warning: \"" << path
        << "\" holds DO-254 markings (control categories and no objective value), but the documents are built "
           "for DO-178B; give --DO-254 before the dataset to build its DO-254 documents.\n";
  } else {
    err << "Warning: \"" << path
        << "\" holds DO-178B objective values, but the documents are built for DO-254 (--DO-254); leave "
           "--DO-254 out to build its DO-178B documents.\n";
  }
  err << std::flush;
  return true;
}

// A DO-178 dataset grown from the DO-178C framework, told by the program's
// own templates (the two DO-178 frameworks share their identifiers and markings).
bool IsDo178cDataset(const AppContext& context) {
  if (context.settings.do254_mode) return false;
  FrameworkTemplates templates(ProgramDataDirectory());
  const StandardDetection found =
      DetectStandard(context.dataset.root.item, context.command_line_dataset_markings, &templates);
  return found.standard != nullptr && found.standard == FindStandard("DO-178C");
}

}  // namespace

Answer BatchDialogs::Message(const std::string&, const std::string&, MessageStyle style) {
  // Picks Cancel wherever the box has such a button and No for a plain yes-or-no question; Ok is
  // given where it is the one button there is.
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
  if (!CheckStandard(context, err)) return 1;
  context.settings.do178c_framework = IsDo178cDataset(context);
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
