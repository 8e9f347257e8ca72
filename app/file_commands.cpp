// The File menu of the main window and the unsaved-changes question.
#include <cstdarg>
#include <cstdio>

#include "app/rurirud_frame.h"
#include "base/format.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "dataset/load_error_text.h"
#include "dataset/load_outcome.h"
#include "interfaces/diagnostics.h"
#include "lock/lock_client.h"

namespace rurirud {

namespace {

// Name a new dataset carries until the user picks a file. OnNew also offers it as the default file
// name and returns to it when the lock on the chosen file is refused.
const char kUntitled[] = "Untitled.xml";
const char kErrorCaption[] = "Error";
const char kConfirmCaption[] = "Confirm";
const char kConfirmText[] =
    "The dataset has changed.  These changes will be lost.\nSave the dataset before continuing?";
// Shown when the user answers Yes to the unsaved-changes question; the Save command has its own
// wording in kReadOnlySaveRefused.
const char kReadOnlyUseSaveAs[] = "This file was opened read-only.\nIt can only be saved with SaveAs.";
const char kReadOnlySaveRefused[] = "This file was opened read-only.\nPlease use /File/SaveAs instead.";
const char kCannotSaveDiskFull[] = "Cannot save the file.\nPerhaps the disk is full.";
const char kCouldNotSave[] = "Could not save the file.";
const char kSaveDialogMessage[] = "Save dataset under new filename";
const char kOpenDialogMessage[] = "Open existing dataset";

MessageStyle ErrorBox() { return CentredBox(Icon::Error, Buttons::Ok); }

// Request shared by OnNew and OnSaveAs. The dialog itself asks about overwriting, so neither
// caller checks whether the chosen file exists.
FileDialogSpec SaveUnderNewName(const std::string& default_file) {
  FileDialogSpec request;
  request.message = kSaveDialogMessage;
  request.default_directory = ".";
  request.default_file = default_file;
  request.default_extension = "xml";
  request.wildcard = "*.xml";
  request.overwrite_prompt = true;
  return request;
}

// "line 3, column 8, ...: the file ends ..." as a line of a message box.
std::string AsSentence(std::string words) {
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words + ".";
}

}  // namespace

void RurirudFrame::ReleaseLock() { ReleaseDatasetLock(context_.lock, context_.dataset, dialogs()); }

// Works on the dataset as it stands, so callers store the new path in it first and go on only when
// the result is 1. Only OnOpen offers read-only, because the other callers take the lock in order
// to write.
int RurirudFrame::AcquireLock(bool offer_read_only) {
  return AcquireDatasetLock(context_.lock, context_.dataset, offer_read_only, dialogs());
}

// The handlers call this before they touch the lock, the path or the tree. After a 0 the modified
// flag is clear whichever answer was given, so a second call asks nothing; after a 1 the flag is
// still set and the dataset is as it was.
int RurirudFrame::ConfirmDiscard() {
  ProjectDataset& dataset = context_.dataset;
  if (!dataset.modified) return 0;
  switch (dialogs().Message(kConfirmText, kConfirmCaption, CentredBox(Icon::Question, Buttons::YesNoCancel))) {
    case Answer::Yes:
      if (dataset.read_only) {
        dialogs().Message(kReadOnlyUseSaveAs, kErrorCaption, ErrorBox());
        return 1;
      }
      if (SafeSave(dataset.path, dataset.root.item) != 0) {
        dialogs().Message(kCannotSaveDiskFull, kErrorCaption, ErrorBox());
        return 1;
      }
      dataset.modified = false;
      return 0;
    case Answer::No:
      // The edits are still in memory; clearing the flag records that the user gave them up.
      // Without it, OnCloseWindow would ask again after OnQuit.
      dataset.modified = false;
      return 0;
    // Cancel, like any answer other than Yes or No, stops the caller.
    default:
      return 1;
  }
}

// Reports refusal and failure only to the user; callers get no result. The modified flag is
// cleared only after a successful write, so a failed save still triggers the unsaved-changes
// question later.
void RurirudFrame::SaveDataset() {
  ProjectDataset& dataset = context_.dataset;
  if (dataset.read_only) {
    dialogs().Message(kReadOnlySaveRefused, kErrorCaption, ErrorBox());
    return;
  }
  if (SafeSave(dataset.path, dataset.root.item) == 0) {
    dataset.modified = false;
  } else {
    dialogs().Message(kCouldNotSave, kErrorCaption, ErrorBox());
  }
}

void RurirudFrame::OnNew(wxCommandEvent&) {
  if (ConfirmDiscard() != 0) return;
  ProjectDataset& dataset = context_.dataset;
  context_.dataset_loaded = false;
  ReleaseLock();
  dataset.path.clear();

  // A new dataset is a copy of the template in the working directory.
  const std::string& template_name = context_.settings.template_file_name;
  int result = LoadDataset(template_name, dataset.root.item, context_.settings.do254_mode);
  if (result != 0) {
    dialogs().Message(
        Format("Could not load %s.\nError code #%d", template_name.c_str(), result) + NestingLimitLine(result),
        kErrorCaption, ErrorBox());
    return;
  }
  dataset.path = kUntitled;
  ShowStatus(dataset.path);
  context_.dataset_loaded = true;

  std::optional<std::string> chosen = dialogs().SaveFile(SaveUnderNewName(dataset.path));
  if (chosen && !chosen->empty()) {
    ShowStatus(*chosen);
    dataset.path = *chosen;
    if (AcquireLock(false) == 1) {
      SaveDataset();
    } else {
      dataset.path = kUntitled;
      ShowStatus(dataset.path);
    }
  }
  OpenTheEditor();
}

void RurirudFrame::OnOpen(wxCommandEvent&) {
  if (ConfirmDiscard() != 0) return;
  ProjectDataset& dataset = context_.dataset;
  context_.dataset_loaded = false;
  ReleaseLock();

  FileDialogSpec request;
  request.message = kOpenDialogMessage;
  request.default_directory = context_.settings.project_directory;
  request.default_extension = "xml";
  request.wildcard = "*.xml";
  request.must_exist = true;
  dataset.path = dialogs().OpenFile(request).value_or("");
  if (dataset.path.empty()) return;

  if (AcquireLock(true) != 1) {
    dataset.path.clear();
    return;
  }
  // The reader keeps an earlier failure's record through failures that never
  // reach the items (codes 101 to 107): start clear so that only this file's is shown.
  ClearLoadError();
  const LoadResult loaded = LoadDatasetFile(dataset.path, dataset.root.item, context_.settings.do254_mode);
  // The reader's own lines go to standard output, as a plain load prints them.
  for (const DiagnosticLine& line : loaded.reader_lines) ConsoleDiagnostics().Line(line.kind, line.text);
  ConsoleDiagnostics().Flush();
  if (!loaded.ok()) {
    // The code (and position) as always, then where the author must look:
    // the line, the column, the item and the cause in words.
    const LoadErrorRecord& record = loaded.record;
    std::string text = record.position >= 0
                           ? Format("Could not load the file.\nError code #%d@%ld", record.code, record.position)
                           : Format("Could not load the file.\nError code #%d", loaded.code);
    text += "\n" + AsSentence(loaded.place_and_cause);
    dialogs().Message(text, kErrorCaption, ErrorBox());
    ReleaseLock();
    dataset.path.clear();
    return;
  }
  ShowStatus(dataset.path);
  context_.dataset_loaded = true;
  OpenTheEditor();
}

void RurirudFrame::OnClose(wxCommandEvent&) {
  if (ConfirmDiscard() != 0) return;
  // The items are not freed here; the cleared flag is what makes the commands treat them as
  // absent.
  context_.dataset_loaded = false;
  ReleaseLock();
  context_.dataset.path.clear();
}

void RurirudFrame::OnSave(wxCommandEvent&) {
  // With no dataset loaded the tree may be empty or stale: never write it over a file.
  if (RefuseWithoutDataset("saving it")) return;
  SaveDataset();
}

void RurirudFrame::OnSaveAs(wxCommandEvent&) {
  if (RefuseWithoutDataset("saving it")) return;
  ProjectDataset& dataset = context_.dataset;
  // A copy, not a reference, because dataset.path is overwritten below and the old name is needed
  // to go back.
  const std::string old_path = dataset.path;
  const bool old_loaded = context_.dataset_loaded;
  const bool old_read_only = dataset.read_only;
  context_.dataset_loaded = false;
  ReleaseLock();  // also clears the read-only flag

  std::optional<std::string> chosen = dialogs().SaveFile(SaveUnderNewName(old_path));
  if (chosen && !chosen->empty()) {
    dataset.path = *chosen;
    // With the read-only flag cleared by the release above, SaveDataset does not refuse, which is
    // how a dataset opened read-only can be saved under a new name.
    if (AcquireLock(false) == 1) {
      ShowStatus(dataset.path);
      context_.dataset_loaded = old_loaded;
      SaveDataset();
      return;
    }
  }
  // Cancelled or refused: everything as before, the old lock taken again.
  context_.dataset_loaded = old_loaded;
  dataset.path = old_path;
  dataset.read_only = old_read_only;
  AcquireLock(false);
}

void RurirudFrame::OnQuit(wxCommandEvent&) {
  if (ConfirmDiscard() != 0) return;
  // Close window does the rest: it asks nothing more now that nothing is unsaved.
  Close(true);
  // Close(true) sends a close event to OnCloseWindow, which releases the lock and clears the path
  // itself. This block acts only if a path is still set afterwards.
  if (!context_.dataset.path.empty()) {
    ReleaseLock();
    context_.dataset.path.clear();
  }
  context_.dataset_loaded = false;
}

void RurirudFrame::OnCloseWindow(wxCloseEvent& event) {
  // The question is asked even when the event cannot be vetoed; in that case a Cancel does not
  // keep the window open.
  if (ConfirmDiscard() != 0 && event.CanVeto()) {
    event.Veto();
    return;
  }
  // For a top-level window the toolkit postpones the deletion, so the members used below still
  // exist.
  Destroy();
  ReleaseLock();
  context_.dataset.path.clear();
  context_.dataset_loaded = false;
}

}  // namespace rurirud
