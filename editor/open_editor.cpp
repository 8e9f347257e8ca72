/*
 * Runs the dataset editor as a modal dialog and, while it is open, points the application's
 * message boxes at it.
 */
#include "editor/open_editor.h"

#include <wx/frame.h>

#include "dialogs/wx_dialogs.h"
#include "editor/xml_editor_dialog.h"
#include "startup/app_context.h"

namespace rurirud {

void OpenEditor(wxFrame* frame, AppContext& context) {
  std::unique_ptr<XmlEditorDialogClass> editor = BuildEditor(frame, context);
  if (editor == nullptr) return;
  // Boxes asked while the editor is open belong over the editor.
  auto* wx_dialogs = dynamic_cast<WxDialogs*>(context.dialogs);
  wxWindow* previous_parent = wx_dialogs != nullptr ? wx_dialogs->parent() : nullptr;
  if (wx_dialogs != nullptr) wx_dialogs->SetParent(editor.get());
  editor->ShowModal();
  // Restored before the editor is destroyed below, so the dialogs object does not keep a pointer
  // to a dead window.
  if (wx_dialogs != nullptr) wx_dialogs->SetParent(previous_parent);
  if (frame != nullptr && frame->GetStatusBar() != nullptr)
    frame->SetStatusText(wxString::FromUTF8(context.dataset.path.c_str()), 0);
  editor.reset();
}

}  // namespace rurirud
