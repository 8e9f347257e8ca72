// The save and build buttons of the editor, and building the editor for the
// "Edit data" command.
#include <cstdio>

#include "dataset/dataset_writer.h"
#include "docgen/build_documents.h"
#include "editor/xml_editor_dialog.h"

namespace rurirud {

namespace {

// Without a dialogs object the message is dropped silently, and the caller carries on as if it had
// been shown.
void Tell(Dialogs* dialogs, const char* text, const char* caption, Icon icon) {
  if (dialogs == nullptr) return;
  dialogs->Message(text, caption, BoxStyle(icon, Buttons::Ok, BoxPlace::CentredOverParent));
}

const char kNoDatasetMessage[] =
    "There is no project-dataset file loaded at the moment.\n"
    "You will have to open a file before editing it.\n";

}  // namespace

void XmlEditorDialogClass::SaveFromEditor() {
  // Commits what is still in the boxes to the item first; otherwise the latest typing would be
  // missing from the saved file.
  ReloadSelection();
  ProjectDataset& dataset = context_.dataset;
  if (dataset.read_only) {
    Tell(dialogs_, "This file was opened read-only.\nIt can only be saved with /File/SaveAs.", "Error", Icon::Error);
    return;
  }
  // A missing root is reported like a failed write, and the test comes first so that the null
  // pointer is never dereferenced.
  if (dataset_root_ == nullptr || SafeSave(dataset.path, *dataset_root_) != 0) {
    Tell(dialogs_, "Could not save the file.", "Error", Icon::Error);
    return;
  }
  // Cleared only after a successful save, so a failure keeps the dataset marked as modified.
  dataset.modified = false;
  Tell(dialogs_, "File saved.", "Status", Icon::Information);
}

void XmlEditorDialogClass::BuildFromEditor() {
  // What the author sees in the text box is what the documents hold.
  ReloadSelection();
  if (dialogs_ == nullptr) return;
  BuildDocuments(false, context_.dataset, context_.settings, *dialogs_);
}

// Gives null when no dataset is loaded, so callers must test the result. The editor keeps pointers
// into context, which has to outlive it.
std::unique_ptr<XmlEditorDialogClass> BuildEditor(wxWindow* parent, AppContext& context) {
  const AppSettings& settings = context.settings;
  std::printf("%d %d %d %d\n", 0, 0, settings.max_editor_width, settings.max_editor_height);
  std::fflush(stdout);
  if (!context.dataset_loaded) {
    Tell(context.dialogs, kNoDatasetMessage, "Sorry!", Icon::Exclamation);
    return nullptr;
  }
  const char* title =
      settings.do254_mode ? "DO-254 documentation dataset editor" : "DO-178B documentation dataset editor";
  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
  if (!settings.resize_workaround) style |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
  const wxSize size(settings.max_editor_width, settings.max_editor_height);
  auto editor = std::make_unique<XmlEditorDialogClass>(parent, wxString::FromUTF8(title), size, style, context);
  // The roots come first, because FillTree adds nothing without a dataset root; the reload then
  // shows whatever entry is selected.
  editor->SetRoots(&context.dataset.root.item, &context.framework.root.item);
  editor->FillTree();
  editor->ReloadSelection();
  editor->SetSize(size);
  editor->CentreOnScreen(wxBOTH);
  return editor;
}

}  // namespace rurirud
