// The program's only top-level window: menus, empty tool bar, status line,
// and the file, build, prune and option commands.
#pragma once

#include <functional>
#include <string>

#include <wx/frame.h>

#include "startup/app_context.h"

class wxMenuItem;

namespace rurirud {

// Control identifiers of the main window's menu items.
enum FrameId {
  kIdNew = 10122,
  kIdOpen = 10123,
  kIdClose = 10124,
  kIdSave = 10125,
  kIdSaveAs = 10126,
  kIdQuit = 10127,
  kIdEditData = 10129,
  kIdBuildDocuments = 10131,
  kIdPruneB = 10132,
  kIdPruneC = 10133,
  kIdPruneD = 10134,
  kIdProjectOptions = 10136,
  kIdModifyFramework = 10137,
  kIdAbout = 10139,
  kIdHelpContents = 10140,
};

extern const char kWelcomeText[];       // status field 0 at start and first line of About
extern const char kNoDatasetCaption[];  // "Sorry!"

class RurirudFrame : public wxFrame {
 public:
  // Shows the start-up advisory when the settings ask for it; declining it
  // ends the process through the toolkit's fatal-error report.
  RurirudFrame(AppContext& context, wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
               const wxSize& size, long style = wxDEFAULT_FRAME_STYLE);

  // The unsaved-changes question: 0 when the caller may go on, 1 when it must stop.
  int ConfirmDiscard();
  // The Save command's work (also run by Save as and New).
  void SaveDataset();
  // Field 0 of the status line.
  void ShowStatus(const std::string& text);

  // How "open the editor" is done. The program uses OpenEditor; tests of
  // this window replace it so that no modal editor interrupts them.
  using EditorOpener = std::function<void(wxFrame*, AppContext&)>;
  void SetEditorOpener(EditorOpener opener) { open_editor_ = std::move(opener); }

  AppContext& context() { return context_; }

  // Menu handlers, public so that tests can run them on the real window.
  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnEditData(wxCommandEvent& event);
  void OnBuildDocuments(wxCommandEvent& event);
  void OnPruneToLevelB(wxCommandEvent& event);
  void OnPruneToLevelC(wxCommandEvent& event);
  void OnPruneToLevelD(wxCommandEvent& event);
  void OnProjectOptions(wxCommandEvent& event);
  void OnModifyFramework(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

 private:
  void CreateMenus();
  void ShowAdvisory();
  void OpenTheEditor();
  void PruneCommand(int target_entry, char level);
  // Shows the "Sorry!" box for a command that needs a dataset; true when none is loaded.
  bool RefuseWithoutDataset(const char* what);
  void ReleaseLock();
  int AcquireLock(bool offer_read_only);
  Dialogs& dialogs() { return *context_.dialogs; }

  AppContext& context_;
  EditorOpener open_editor_;
  wxMenuItem* modify_framework_item_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};

// Style of the boxes of the main window: no parent, centred on the screen.
MessageStyle CentredBox(Icon icon, Buttons buttons);

}  // namespace rurirud
