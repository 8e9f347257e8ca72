// Construction of the main window and its non-file commands.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>

#include "app/project_options_dialog.h"
#include "dialogs/wx_dialogs.h"
#include "tests/app/frame_harness.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Drives the main window and the project options dialog as a user would and checks what they show
// and change. A `FrameHarness` supplies the window, its context and a queue of scripted answers; a
// test queues an answer, sends a menu command and then reads the context, the status line or the
// recorded dialog calls. Answers must be queued before the command, because it runs to its end
// inside `Menu`. For a modal dialog the step that inspects and ends it is likewise queued first,
// through `WhenModal`. The last test needs no window and checks the mapping from message styles to
// toolkit flags.
struct MenuEntry {
  const char* menu;
  const char* label;  // nullptr: separator
  const char* help;
  int id;
};

// Rows stand in the order the items appear in the menu bar, since the test walks menus and table
// together with one running index. Inserting an item in the window means inserting its row at the
// same place here.
const MenuEntry kMenus[] = {
    {"File", "New", "", 10122},
    {"File", nullptr, "", 0},
    {"File", "Open", "", 10123},
    {"File", "Close", "", 10124},
    {"File", "Save", "", 10125},
    {"File", "Save as", "", 10126},
    {"File", nullptr, "", 0},
    {"File", "Quit", "", 10127},
    {"Edit", "Edit data", "", 10129},
    {"Tools", "Build documents", "Create the DO-178B documents.", 10131},
    {"Tools", "Prune to Level B", "Removes all database entries required at level A but not at level B.", 10132},
    {"Tools", "Prune to Level C", "Removes all database entries needed at Levels A and B but not at C.", 10133},
    {"Tools", "Prune to Level D", "Removes all database entries needed at Levels A-C but not at D.", 10134},
    {"Options", "Project options", "Not presently supported.", 10136},
    {"Options", "Modify framework",
     "This mode allows you to modify things like the assignment of data items to documents, the hints, etc., as "
     "opposed to editing actual data.",
     10137},
    {"Help", "About", "", 10139},
    {"Help", nullptr, "", 0},
    {"Help", "Contents", "", 10140},
};

// Gives a std::string so that the checks compare contents with the literals and print readable
// text on failure.
std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Builds the window once for each value of the DO-254 switch. Of the things checked here only the
// title differs between the two; menus, size and welcome text are the same.
TEST(MainWindow, IsBuiltAsDescribed) {
  for (bool do254 : {false, true}) {
    SCOPED_TRACE(do254 ? "DO-254" : "DO-178B");
    FrameHarness h(false, do254);
    RurirudFrame* f = h.frame;
    EXPECT_EQ("frame", Utf8(f->GetName()));
    EXPECT_EQ(do254 ? "DO-254 Rurirud" : "DO-178B Rurirud", Utf8(f->GetTitle()));
    EXPECT_EQ(wxSize(500, 340), f->GetSize());
    // Centred on the screen in both directions.
    wxRect screen = wxDisplay(0u).GetGeometry();
    // Half of the 500 by 340 window is added to its corner to get its centre. On a screen 1280
    // wide, x should be 390, as 390 + 250 = 640; the tolerance of 2 absorbs rounding.
    EXPECT_NEAR(screen.GetWidth() / 2, f->GetPosition().x + 250, 2);
    EXPECT_NEAR(screen.GetHeight() / 2, f->GetPosition().y + 170, 2);

    wxMenuBar* bar = f->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    const char* menus[] = {"File", "Edit", "Tools", "Options", "Help"};
    // Fatal on a mismatch, because the loop below indexes both `menus` and the bar up to 4.
    ASSERT_EQ(5u, bar->GetMenuCount());
    // Runs on across the menus and is not reset: File takes rows 0 to 7, so Edit starts at row 8.
    size_t row = 0;
    for (size_t m = 0; m < 5; ++m) {
      EXPECT_EQ(menus[m], Utf8(bar->GetMenuLabelText(m)));
      const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
      for (wxMenuItem* item : items) {
        // Stops before reading past the table when the window has more items than rows.
        ASSERT_LT(row, WXSIZEOF(kMenus));
        const MenuEntry& want = kMenus[row++];
        // Catches an item that sits in the wrong menu even if the overall order is unchanged. One
        // side is wrapped in std::string so that text is compared, not pointers.
        EXPECT_EQ(want.menu, std::string(menus[m]));
        if (want.label == nullptr) {
          // The index has already moved on, so the row printed here counts from 1. The id and help
          // of a separator row are not compared.
          EXPECT_TRUE(item->IsSeparator()) << "row " << row;
          continue;
        }
        EXPECT_EQ(want.label, Utf8(item->GetItemLabelText()));
        EXPECT_EQ(want.id, item->GetId());
        EXPECT_EQ(want.help, Utf8(item->GetHelp()));
        // Modify framework must be the one checkable item; a check mark on another item fails too.
        EXPECT_EQ(want.id == kIdModifyFramework, item->IsCheckable()) << want.label;
      }
    }
    // The loop sees just the items that exist, so missing ones at the end of the last menu show up
    // only in this total.
    EXPECT_EQ(WXSIZEOF(kMenus), row);

    wxToolBar* tools = f->GetToolBar();
    ASSERT_NE(nullptr, tools);
    EXPECT_EQ("toolbar", Utf8(tools->GetName()));
    EXPECT_EQ(0, tools->GetToolsCount());
    EXPECT_TRUE(tools->HasFlag(wxTB_HORIZONTAL));
    EXPECT_TRUE(tools->HasFlag(wxNO_BORDER));

    wxStatusBar* status = f->GetStatusBar();
    ASSERT_NE(nullptr, status);
    EXPECT_EQ("status_line", Utf8(status->GetName()));
    EXPECT_EQ(1, status->GetFieldsCount());
    EXPECT_TRUE(status->HasFlag(wxSTB_SIZEGRIP));
    EXPECT_EQ("Welcome to DO-178 Rurirud (build Jan 31 2009)", h.StatusText());
  }
}

TEST(MainWindow, ShowsTheCopyrightAdvisoryUnlessTurnedOff) {
  {
    FrameHarness quiet;  // "-c"
    EXPECT_TRUE(quiet.dialogs.calls().empty());
  }
  // The advisory comes from the constructor, so its answer must be queued
  // before the window exists: a context of our own here.
  AppContext context;
  ScriptedDialogs dialogs;
  // Must be set before the frame is constructed, since the constructor already asks through this
  // pointer.
  context.dialogs = &dialogs;
  dialogs.AnswerNextMessage(Answer::Yes);
  auto* frame = new RurirudFrame(context, nullptr, wxID_ANY, "DO-178B Rurirud", wxPoint(20, 20), wxSize(500, 340));
  ASSERT_EQ(1u, dialogs.calls().size());
  const DialogCall& call = dialogs.calls()[0];
  EXPECT_EQ("Copyright advisory", call.caption);
  EXPECT_EQ(Icon::Information, call.style.icon);
  EXPECT_EQ(Buttons::YesNo, call.style.buttons);
  EXPECT_TRUE(call.style.centred);
  // Unlike the About box, the advisory is shown without a parent window.
  EXPECT_FALSE(call.style.has_parent);
  EXPECT_NE(std::string::npos, call.text.find("Copyright"));
  // No harness owns this window, so it is deleted here, while the context and the dialogs it was
  // built with still exist.
  delete frame;
}

// Runs declining, accepting and switching off in sequence on one window, so the last step starts
// from the mode being on.
TEST(MainWindow, ModifyFrameworkAsksWhenSwitchedOn) {
  const char warning[] =
      "Framework-editing mode is an administrative function,\nnot needed in a typical design project.  It can\n"
      "introduce incompatibilities with existing project-\ndatasets, if while in framework-editing mode you add,\n"
      "delete, or rename data items.  On the other hand,\nit is perfectly safe to use it for editing HINTS.\n"
      "Are you sure you want to proceed?";
  FrameHarness h;
  wxMenuItem* item = h.frame->GetMenuBar()->FindItem(kIdModifyFramework);
  ASSERT_NE(nullptr, item);

  // Declined: the mode goes off again and the item is unchecked.
  item->Check(true);
  h.dialogs.ExpectMessage(warning, "Compatibility danger!", Icon::Exclamation, Buttons::YesNo, Answer::No);
  h.Menu(kIdModifyFramework, true);
  EXPECT_FALSE(h.context.framework_editing);
  EXPECT_FALSE(item->IsChecked());

  // The command is sent straight to the event table, so the test sets the check mark itself, as a
  // real click would have done beforehand.
  item->Check(true);
  h.dialogs.ExpectMessage(warning, "Compatibility danger!", Icon::Exclamation, Buttons::YesNo, Answer::Yes);
  h.Menu(kIdModifyFramework, true);
  EXPECT_TRUE(h.context.framework_editing);
  EXPECT_TRUE(item->IsChecked());

  // Switching it off asks nothing.
  item->Check(false);
  h.Menu(kIdModifyFramework, false);
  EXPECT_FALSE(h.context.framework_editing);
  // One call for each of the two attempts to switch the mode on; switching off added none.
  EXPECT_EQ(2u, h.dialogs.calls().size());
}

TEST(MainWindow, AboutAndHelpContents) {
  FrameHarness h;
  h.dialogs.ExpectMessage("Welcome to DO-178 Rurirud (build Jan 31 2009)\nCopyright (C) 2026 the Rurirud developers.",
                          "About DO-178 Rurirud", Icon::Information, Buttons::Ok);
  h.Menu(kIdAbout);
  ASSERT_EQ(1u, h.dialogs.calls().size());
  EXPECT_TRUE(h.dialogs.calls()[0].style.has_parent);  // a dialog over the main window
  EXPECT_TRUE(h.dialogs.calls()[0].style.centred);
  h.Menu(kIdHelpContents);  // does nothing: no dialog, no change
  // Still the one call from About, so Contents opened nothing.
  EXPECT_EQ(1u, h.dialogs.calls().size());
  EXPECT_FALSE(h.WindowGone());
}

TEST(MainWindow, EditDataHandsOverToTheEditor) {
  FrameHarness h;
  h.Menu(kIdEditData);
  EXPECT_EQ(1, h.editor_opened);  // the editor itself refuses when nothing is loaded
}

// Records the status line each time a dialog appears, to see the texts
// that stand there while a command runs.
class StatusSpy : public Dialogs {
 public:
  // Holds references only: the wrapped dialogs and the harness must both outlive the spy.
  StatusSpy(Dialogs& inner, FrameHarness& h) : inner_(inner), h_(h) {}
  // The text is recorded before the call is passed on, so it is what stands in the status line
  // while the box is up. The other kinds of dialog are forwarded without being recorded.
  Answer Message(const std::string& text, const std::string& caption, MessageStyle style) override {
    seen.push_back(h_.StatusText());
    return inner_.Message(text, caption, style);
  }
  std::optional<std::string> OpenFile(const FileDialogSpec& s) override { return inner_.OpenFile(s); }
  std::optional<std::string> SaveFile(const FileDialogSpec& s) override { return inner_.SaveFile(s); }
  std::optional<long> Number(const NumberDialogSpec& s) override { return inner_.Number(s); }
  std::optional<int> SingleChoice(const ChoiceDialogSpec& s) override { return inner_.SingleChoice(s); }
  std::vector<std::string> seen;

 private:
  Dialogs& inner_;
  FrameHarness& h_;
};

TEST(BuildDocumentsCommand, RefusesWithoutADataset) {
  FrameHarness h;
  h.dialogs.ExpectMessage(
      "There is no project-dataset file loaded at the moment.\nYou will have to open a file before building documents "
      "from it.\n",
      "Sorry!", Icon::Exclamation, Buttons::Ok);
  h.Menu(kIdBuildDocuments);
  // The welcome text is still there, so a refused build leaves no progress or error text behind.
  EXPECT_EQ("Welcome to DO-178 Rurirud (build Jan 31 2009)", h.StatusText());
}

TEST(BuildDocumentsCommand, ShowsProgressAndOutcomeInTheStatusLine) {
  for (bool do254 : {false, true}) {
    SCOPED_TRACE(do254 ? "DO-254" : "DO-178B");
    TempDir dir("build");
    FrameHarness h(false, do254);
    StatusSpy spy(h.dialogs, h);
    // The spy passes messages on to the harness's dialogs, so answers are still queued on
    // `h.dialogs` and its call list keeps growing.
    h.context.dialogs = &spy;
    const std::string building =
        do254 ? "Building DO-254 documents -- please wait --." : "Building DO-178B documents -- please wait ...";

    // A dataset whose name does not end in ".xml" cannot be built.
    h.LoadAsOpened([&] {
      // The file is written inside the argument expression, so it exists by the time
      // `LoadAsOpened` reads it.
      WriteFile(dir.File("project.xml"), SmallDatasetText());
      return dir.File("project.xml");
    }());
    // Changed only after loading: the dataset stays loaded, so the build gets past the check for a
    // missing dataset and fails on the name instead.
    h.context.dataset.path = dir.File("project.dat");
    h.dialogs.AnswerNextMessage(Answer::Ok);
    h.Menu(kIdBuildDocuments);
    ASSERT_EQ(1u, spy.seen.size());
    // Progress text stands while the error box is up; the outcome checked next replaces it
    // afterwards.
    EXPECT_EQ(building, spy.seen[0]);
    EXPECT_EQ("Errors occurred in the document-build.", h.StatusText());

    h.context.dataset.path = dir.File("project.xml");
    h.dialogs.AnswerNextMessage(Answer::Ok);  // the completion message
    h.Menu(kIdBuildDocuments);
    EXPECT_EQ("Document-build completed.", h.StatusText());
    // `seen` also holds the entry from the failed build, so the successful one adds index 1.
    ASSERT_EQ(2u, spy.seen.size());
    EXPECT_EQ(building, spy.seen[1]);
    EXPECT_EQ("Status", h.dialogs.calls().back().caption);
    // `spy` is declared after `h` and so is destroyed first. Without this line the context would
    // point at a dead object while the harness tears down its window.
    h.context.dialogs = &h.dialogs;
  }
}

// Runs `step` once the next modal loop is running.
void WhenModal(std::function<void()> step) { wxTheApp->CallAfter(std::move(step)); }

// Returns null when no window has that name or when it is of another class. The test uses this
// both to reach the open dialog and to show that it is gone.
ProjectOptionEditorClass* OpenOptionsDialog() {
  return dynamic_cast<ProjectOptionEditorClass*>(wxWindow::FindWindowByName("dialog"));
}

TEST(ProjectOptionsDialog, OffersTheLevelsAndKeepsOnlyTheLabelTrace) {
  TempDir dir("options");
  WriteFile(dir.File("project.xml"), SmallDatasetText());
  FrameHarness h;
  h.LoadAsOpened(dir.File("project.xml"));
  // Outline taken before any dialog opens, compared at the end to show that choosing a level
  // prunes nothing from the tree.
  const std::string before = TreeOutline(h.context.dataset.root.item);

  for (int button : {int{kIdProjectOptionsOk}, int{kIdProjectOptionsCancel}, 0 /* close box */}) {
    SCOPED_TRACE(button);
    // A fatal assertion in the queued step leaves only that lambda, not the test. This flag is set
    // after the dialog was found, so it proves that the step ran that far.
    bool checked = false;
    // Capturing by reference is sound because `Menu` returns only after the modal loop ends, while
    // these locals are still alive.
    WhenModal([&] {
      ProjectOptionEditorClass* d = OpenOptionsDialog();
      ASSERT_NE(nullptr, d);
      checked = true;
      EXPECT_EQ("Project options", Utf8(d->GetTitle()));
      EXPECT_TRUE(d->IsModal());
      EXPECT_EQ(h.frame, d->GetParent());
      EXPECT_FALSE(d->HasFlag(wxRESIZE_BORDER));
      EXPECT_TRUE(d->HasFlag(wxCLOSE_BOX));
      auto* level = dynamic_cast<wxRadioBox*>(d->FindWindow(kIdSoftwareLevelRadioBox));
      auto* view = dynamic_cast<wxRadioBox*>(d->FindWindow(kIdViewLevelRadioBox));
      ASSERT_NE(nullptr, level);
      ASSERT_NE(nullptr, view);
      EXPECT_EQ("SoftwareLevelRadioBox", Utf8(level->GetName()));
      EXPECT_EQ("ViewLevelRadioBox", Utf8(view->GetName()));
      EXPECT_EQ("Assurance level", Utf8(level->GetLabel()));
      EXPECT_EQ("Viewing level", Utf8(view->GetLabel()));
      ASSERT_EQ(5u, level->GetCount());
      const char* levels[] = {"Level A", "Level B", "Level C", "Level D", "Level E"};
      for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(levels[i], Utf8(level->GetString(i)));
      const char* views[] = {"Relevant to requirements", "Relevant to design process", "Relevant to software level",
                             "All data"};
      ASSERT_EQ(4u, view->GetCount());
      for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(views[i], Utf8(view->GetString(i)));
      EXPECT_EQ(1u, level->GetColumnCount());
      EXPECT_EQ(1u, view->GetColumnCount());
      // Reopened, it starts over: nothing is kept.
      EXPECT_EQ(0, level->GetSelection());
      EXPECT_EQ(0, view->GetSelection());
      EXPECT_TRUE(level->IsEnabled());
      EXPECT_FALSE(view->IsEnabled());
      ASSERT_NE(nullptr, level->GetToolTip());
      EXPECT_EQ("Set the DO-178 or DO-254 assurance level.", Utf8(level->GetToolTip()->GetTip()));
      EXPECT_EQ(nullptr, view->GetToolTip());
      EXPECT_EQ("OK", Utf8(d->FindWindow(kIdProjectOptionsOk)->GetLabel()));
      EXPECT_EQ("Cancel", Utf8(d->FindWindow(kIdProjectOptionsCancel)->GetLabel()));
      // The layout: assurance box on the left, the viewing box above the buttons on the right.
      wxRect l = level->GetRect(), v = view->GetRect();
      wxRect ok = d->FindWindow(kIdProjectOptionsOk)->GetRect();
      wxRect cancel = d->FindWindow(kIdProjectOptionsCancel)->GetRect();
      EXPECT_LT(l.GetRight(), v.GetLeft());
      EXPECT_LT(v.GetBottom(), ok.GetTop());
      EXPECT_LT(ok.GetRight(), cancel.GetLeft());
      EXPECT_GE(l.GetHeight(), v.GetHeight());

      // The label trace box shows the setting (on), and OK alone keeps a change.
      auto* trace = dynamic_cast<wxCheckBox*>(d->FindWindow(kIdLabelTraceCheck));
      ASSERT_NE(nullptr, trace);
      EXPECT_EQ("LabelTraceCheck", Utf8(trace->GetName()));
      EXPECT_EQ("Label trace in the traceability notes", Utf8(trace->GetLabel()));
      // The box shows the inverse of the setting: `no_label_trace` is false here, so it is ticked.
      EXPECT_TRUE(trace->GetValue());
      EXPECT_LT(v.GetBottom(), trace->GetRect().GetTop());
      EXPECT_LT(trace->GetRect().GetBottom(), ok.GetTop());
      trace->SetValue(false);

      // A change that must be lost: the next round expects selection 0 again, even after OK.
      level->SetSelection(2);  // "Level C"
      if (button == 0) {
        d->Close();
      } else {
        // Sent to the button's own handler; as a command event it travels up to the dialog, like a
        // real click, without needing the mouse.
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(d->FindWindow(button));
        d->FindWindow(button)->GetEventHandler()->ProcessEvent(click);
      }
    });
    // Blocks until the queued step has closed the dialog.
    h.Menu(kIdProjectOptions);
    EXPECT_TRUE(checked);
    // A top-level window may be deleted later than it is dismissed, so pending deletions are
    // flushed before looking it up by name.
    ProcessPending();
    EXPECT_EQ(nullptr, OpenOptionsDialog());  // destroyed when it returned
    // The box was unticked in each round. OK turns that into `no_label_trace` = true; Cancel and
    // the close box leave it false.
    EXPECT_EQ(button == kIdProjectOptionsOk, h.context.settings.no_label_trace);
    // Undoes the change kept by OK, so that the next round finds the box ticked again.
    h.context.settings.no_label_trace = false;
  }
  EXPECT_EQ(before, TreeOutline(h.context.dataset.root.item));
  // The label trace choice lives in the settings, so even OK leaves the dataset unmodified.
  EXPECT_FALSE(h.context.dataset.modified);
  EXPECT_TRUE(h.dialogs.calls().empty());
}

TEST(ProjectOptionsDialog, ButtonsEndTheModalLoopWithZero) {
  for (int button : {int{kIdProjectOptionsOk}, int{kIdProjectOptionsCancel}}) {
    ProjectOptionEditorClass dialog(nullptr, wxID_ANY, "Project options", wxDefaultPosition, wxDefaultSize,
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // Queued before `ShowModal`, which would otherwise block with nothing to end it.
    WhenModal([&dialog, button] {
      wxCommandEvent click(wxEVT_BUTTON, button);
      click.SetEventObject(dialog.FindWindow(button));
      dialog.FindWindow(button)->GetEventHandler()->ProcessEvent(click);
    });
    // Both buttons give the same result, so a caller cannot tell OK from Cancel by the return
    // value.
    EXPECT_EQ(0, dialog.ShowModal());
  }
}

}  // namespace
}  // namespace rurirud::testing

namespace rurirud::testing {
namespace {

// The toolkit style each box of the dialogs seam is shown with.
TEST(WxDialogsStyle, MapsIconsButtonsAndCentring) {
  struct Case {
    MessageStyle style;
    long bits;
  };
  // The third flag adds wxCENTRE and the fourth adds no bit: `true, true` still gives wxCENTRE,
  // `false, true` gives neither. `Icon::None` contributes no icon bit.
  const Case cases[] = {
      {{Icon::Information, Buttons::YesNo, true, false}, wxICON_INFORMATION | wxYES_NO | wxCENTRE},
      {{Icon::Question, Buttons::YesNoCancel, true, false}, wxICON_QUESTION | wxYES_NO | wxCANCEL | wxCENTRE},
      {{Icon::Error, Buttons::Ok, false, false}, wxICON_ERROR | wxOK},
      {{Icon::Exclamation, Buttons::Ok, true, true}, wxICON_EXCLAMATION | wxOK | wxCENTRE},
      {{Icon::Warning, Buttons::YesNo, false, true}, wxICON_WARNING | wxYES_NO},
      {{Icon::Error, Buttons::Cancel, false, false}, wxICON_ERROR | wxCANCEL},
      {{Icon::None, Buttons::OkCancel, false, false}, wxOK | wxCANCEL},
  };
  // Compares the whole value, so a stray extra flag fails as surely as a missing one.
  for (const Case& c : cases) EXPECT_EQ(c.bits, MessageBoxStyle(c.style));
}

}  // namespace
}  // namespace rurirud::testing
