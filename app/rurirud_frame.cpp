/*
 * Builds the main window and routes its menu commands: the event table ties each identifier to a
 * handler, and the handlers work on the one AppContext that the window holds by reference.
 * Commands that need a dataset first pass RefuseWithoutDataset, which tells the user and makes the
 * handler return early. Results go back to the user through status field 0 or a message box, and
 * option choices are written into the context, where later commands find them. The constructor has
 * to create the window before it attaches menus and bars, and the status bar before any status
 * text.
 */
#include "app/rurirud_frame.h"

#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/project_options_dialog.h"
#include "docgen/build_documents.h"
#include "editor/open_editor.h"

namespace rurirud {

// These two stay outside the unnamed namespace because the header declares them extern; without
// that declaration a const at namespace scope would be private to this file.
const char kWelcomeText[] = "Welcome to DO-178 Rurirud (build Jan 31 2009)";
const char kNoDatasetCaption[] = "Sorry!";

namespace {

const char kAdvisoryCaption[] = "Copyright advisory";
const char kAdvisoryText[] =
    "Rurirud writes DO-178B and DO-254 life-cycle documents.\n"
    "Copyright (C) 2026 the Rurirud developers.\n"
    "\n"
    "This program is distributed in the hope that it will be useful,\n"
    "but WITHOUT ANY WARRANTY; without even the implied warranty of\n"
    "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  You may\n"
    "use, copy and distribute it under the terms of its licence.\n"
    "\n"
    "Do you accept these terms?";
const char kAdvisoryDeclined[] = "Sorry you feel that way!\nGoodbye until next time.";

const char kAboutCaption[] = "About DO-178 Rurirud";
const char kCopyrightLine[] = "Copyright (C) 2026 the Rurirud developers.";

const char kFrameworkCaption[] = "Compatibility danger!";
const char kFrameworkWarning[] =
    "Framework-editing mode is an administrative function,\n"
    "not needed in a typical design project.  It can\n"
    "introduce incompatibilities with existing project-\n"
    "datasets, if while in framework-editing mode you add,\n"
    "delete, or rename data items.  On the other hand,\n"
    "it is perfectly safe to use it for editing HINTS.\n"
    "Are you sure you want to proceed?";

const char kBuilding178[] = "Building DO-178B documents -- please wait ...";
const char kBuilding254[] = "Building DO-254 documents -- please wait --.";
const char kBuildCompleted[] = "Document-build completed.";
const char kBuildFailed[] = "Errors occurred in the document-build.";

}  // namespace

// Shared by the window's command files so that their boxes look alike. The About box does not use
// it, since it is centred over its parent.
MessageStyle CentredBox(Icon icon, Buttons buttons) { return BoxStyle(icon, buttons, BoxPlace::CentredOnScreen); }

// clang-format off
wxBEGIN_EVENT_TABLE(RurirudFrame, wxFrame)
  EVT_MENU(kIdNew, RurirudFrame::OnNew)
  EVT_MENU(kIdOpen, RurirudFrame::OnOpen)
  EVT_MENU(kIdClose, RurirudFrame::OnClose)
  EVT_MENU(kIdSave, RurirudFrame::OnSave)
  EVT_MENU(kIdSaveAs, RurirudFrame::OnSaveAs)
  EVT_MENU(kIdQuit, RurirudFrame::OnQuit)
  EVT_MENU(kIdEditData, RurirudFrame::OnEditData)
  EVT_MENU(kIdBuildDocuments, RurirudFrame::OnBuildDocuments)
  EVT_MENU(kIdPruneB, RurirudFrame::OnPruneToLevelB)
  EVT_MENU(kIdPruneC, RurirudFrame::OnPruneToLevelC)
  EVT_MENU(kIdPruneD, RurirudFrame::OnPruneToLevelD)
  EVT_MENU(kIdProjectOptions, RurirudFrame::OnProjectOptions)
  EVT_MENU(kIdModifyFramework, RurirudFrame::OnModifyFramework)
  EVT_MENU(kIdAbout, RurirudFrame::OnAbout)
  EVT_CLOSE(RurirudFrame::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

RurirudFrame::RurirudFrame(AppContext& context, wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style)
    : context_(context), open_editor_([](wxFrame* frame, AppContext& c) { OpenEditor(frame, c); }) {
  // The base class was default-constructed, so no native window exists until this call; everything
  // below attaches to it.
  Create(parent, id, title, pos, size, style, "frame");
  Centre(wxBOTH);
  CreateMenus();
  wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxNO_BORDER, wxID_ANY, "toolbar");
  tools->Realize();
  CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, "status_line");
  SetStatusText(kWelcomeText, 0);
  // Runs inside the constructor, before RurirudApp shows the frame or makes it the parent of the
  // dialogs, so the question appears without the main window behind it.
  if (context_.settings.show_advisory) ShowAdvisory();
}

// Menus are allocated with new and not deleted here: each passes to the menu bar when appended,
// and the bar passes to the frame in SetMenuBar.
void RurirudFrame::CreateMenus() {
  auto* file = new wxMenu;
  file->Append(kIdNew, "New");
  file->AppendSeparator();
  file->Append(kIdOpen, "Open");
  file->Append(kIdClose, "Close");
  file->Append(kIdSave, "Save");
  file->Append(kIdSaveAs, "Save as");
  file->AppendSeparator();
  file->Append(kIdQuit, "Quit");

  auto* edit = new wxMenu;
  edit->Append(kIdEditData, "Edit data");

  auto* tools = new wxMenu;
  // The help text names DO-178B in both modes.
  tools->Append(kIdBuildDocuments, "Build documents", "Create the DO-178B documents.");
  // The frame shows an item's help string in the status line while the item is highlighted, the
  // same line that ShowStatus writes to.
  tools->Append(kIdPruneB, "Prune to Level B", "Removes all database entries required at level A but not at level B.");
  tools->Append(kIdPruneC, "Prune to Level C", "Removes all database entries needed at Levels A and B but not at C.");
  tools->Append(kIdPruneD, "Prune to Level D", "Removes all database entries needed at Levels A-C but not at D.");

  auto* options = new wxMenu;
  options->Append(kIdProjectOptions, "Project options", "Not presently supported.");
  // The pointer is kept so that OnModifyFramework can take the tick away again; the menu owns the
  // item.
  modify_framework_item_ = options->AppendCheckItem(
      kIdModifyFramework, "Modify framework",
      "This mode allows you to modify things like the assignment of data items to documents, the hints, etc., "
      "as opposed to editing actual data.");

  auto* help = new wxMenu;
  help->Append(kIdAbout, "About");
  help->AppendSeparator();
  help->Append(kIdHelpContents, "Contents");  // does nothing

  auto* bar = new wxMenuBar;
  bar->Append(file, "File");
  bar->Append(edit, "Edit");
  bar->Append(tools, "Tools");
  bar->Append(options, "Options");
  bar->Append(help, "Help");
  SetMenuBar(bar);
}

// Any answer other than Yes counts as declining. The text is passed as an argument to "%s", so it
// is never read as a format string itself.
void RurirudFrame::ShowAdvisory() {
  Answer answer = dialogs().Message(kAdvisoryText, kAdvisoryCaption, CentredBox(Icon::Information, Buttons::YesNo));
  if (answer != Answer::Yes) {
    // Ends the process at once (abnormally, without the exit hook).
    wxLogFatalError("%s", kAdvisoryDeclined);
  }
}

// The text must be UTF-8, because FromUTF8 gives an empty string for an invalid sequence.
void RurirudFrame::ShowStatus(const std::string& text) { SetStatusText(wxString::FromUTF8(text.c_str()), 0); }

// The test is the loaded flag, not the path or the item tree, which can still hold something when
// no dataset counts as open. The argument completes the sentence: "saving it" gives "You will have
// to open a file before saving it." Callers must return when this gives true.
bool RurirudFrame::RefuseWithoutDataset(const char* what) {
  if (context_.dataset_loaded) return false;
  std::string text =
      std::string("There is no project-dataset file loaded at the moment.\nYou will have to open a file before ") +
      what + ".\n";
  dialogs().Message(text, kNoDatasetCaption, CentredBox(Icon::Exclamation, Buttons::Ok));
  return true;
}

// New and Open also end here after a successful load. Calling an empty std::function would throw,
// so an empty opener simply means that no editor appears.
void RurirudFrame::OpenTheEditor() {
  if (open_editor_) open_editor_(this, context_);
}

// Makes no check for a loaded dataset; the opener receives the context and with it the loaded
// flag.
void RurirudFrame::OnEditData(wxCommandEvent&) { OpenTheEditor(); }

void RurirudFrame::OnBuildDocuments(wxCommandEvent&) {
  if (RefuseWithoutDataset("building documents from it")) return;
  // Set before the build because BuildDocuments runs inside this handler, and the handler does not
  // go on until it returns.
  SetStatusText(context_.settings.do254_mode ? kBuilding254 : kBuilding178, 0);
  int result = BuildDocuments(false, context_.dataset, context_.settings, dialogs());
  // Zero is the only success value; any other result shows the failure text, and the code itself
  // is not displayed.
  SetStatusText(result == 0 ? kBuildCompleted : kBuildFailed, 0);
}

// The dialog lives on the stack, so its check box can still be read after ShowModal returns, and
// it is gone when the handler ends.
void RurirudFrame::OnProjectOptions(wxCommandEvent&) {
  ProjectOptionEditorClass dialog(this, wxID_ANY, "Project options", wxDefaultPosition, wxDefaultSize,
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  // The setting is stored negated: no_label_trace false shows a ticked box, and clearing the tick
  // and pressing OK stores true. Cancel leaves the setting as it was.
  dialog.ShowLabelTrace(!context_.settings.no_label_trace);
  dialog.Centre(wxBOTH);
  // The return value is ignored since OK and Cancel both give 0; accepted() tells them apart.
  dialog.ShowModal();
  // The levels are offered only; the label trace is kept for the builds that follow.
  if (dialog.accepted()) context_.settings.no_label_trace = !dialog.label_trace()->GetValue();
}

// The toolkit has already flipped the tick when this runs, so IsChecked gives the new state.
// Switching the mode off needs no confirmation and returns at once.
void RurirudFrame::OnModifyFramework(wxCommandEvent& event) {
  context_.framework_editing = event.IsChecked();
  if (!context_.framework_editing) return;
  Answer answer =
      dialogs().Message(kFrameworkWarning, kFrameworkCaption, CentredBox(Icon::Exclamation, Buttons::YesNo));
  if (answer != Answer::Yes) {
    // Flag and tick are separate, so both must go back; resetting only the flag would leave the
    // menu showing a mode that is off.
    context_.framework_editing = false;
    modify_framework_item_->Check(false);
  }
}

// Reuses the welcome text that the status line shows at start, so both places name the same build.
void RurirudFrame::OnAbout(wxCommandEvent&) {
  dialogs().Message(std::string(kWelcomeText) + "\n" + kCopyrightLine, kAboutCaption,
                    BoxStyle(Icon::Information, Buttons::Ok, BoxPlace::CentredOverParent));
}

}  // namespace rurirud
