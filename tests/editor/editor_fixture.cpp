/*
 * Gives the editor tests a real dialog on two small item trees in memory, with short ways to act
 * on its controls and read them back. A test adjusts the context and builds its trees first, then
 * calls Open, and only then the methods that reach through the editor pointer. Items get their
 * tree entries when the dialog is built, so Select needs an item that was there at that time.
 * Since Open shows the dialog without a modal loop, Pump has to turn the events by hand.
 */
#include "tests/editor/editor_fixture.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "editor/wx_text.h"

namespace rurirud::testing {

// Each round handles the queued events, yields to the toolkit and sleeps 5 ms, so that answers
// from the display can come in between rounds. The 40 rounds before a screenshot therefore last at
// least 200 ms.
void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
    wxMilliSleep(5);
  }
}

bool SaveScreenshot(const std::string& path) {
  // For "/tmp/a/b.png" the directory "/tmp/a" is made, with any missing parents. A bare file name
  // has no slash and needs none.
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos)
    wxFileName::Mkdir(wxString::FromUTF8(path.substr(0, slash).c_str()), 0755, wxPATH_MKDIR_FULL);
  // Give every window time to draw itself completely.
  for (wxWindow* top : wxTopLevelWindows) {
    top->Refresh();
    top->Update();
  }
  Pump(40);
  // The picture is taken of the X display itself, as a user would see it.
  const std::string command = "import -window root '" + path + "' 2>/dev/null";
  // True only for exit status 0. A missing import program gives false, which a caller may ignore
  // without failing its test.
  return std::system(command.c_str()) == 0;
}

EditorFixture::EditorFixture() {
  // The context keeps only a pointer. The scripted dialogs are declared before the context in the
  // fixture, so they are destroyed after it.
  context.dialogs = &dialogs;
  context.dataset_loaded = true;
  context.dataset.path = "editor-test.xml";
}

EditorFixture::~EditorFixture() {
  // The editor goes first, while the context and the dialogs still exist, and one round then
  // handles what its end left queued.
  editor.reset();
  Pump(1);
}

// Framework:                          Dataset:
//   Overview (Overview)                 Overview (Overview)       [PSAC]
//     Purpose (Purpose)                   Purpose (Purpose)       [PSAC]
//     Scope (Scope)                       Scope (Scope)
//     Background (Background)           Requirements (Requirements)
//   Requirements (Requirements)           Requirement (TBD_Requirement) [SRD]
//     Requirement (TBD_Requirement)     Tests (Tests)
//       Rationale (Rationale)             Test case (Test_case)    [SVCP]
//   Tests (Tests)
//     Test case (Test_case)
//     Extra (TBDExtra)
void EditorFixture::BuildStandardTrees() {
  DataItem& f = framework();
  f.title = "Framework";
  DataItem* f_overview = AddChild(f, "Overview", "Overview", "Overview text", "Overview hint");
  AddChild(*f_overview, "Purpose", "Purpose", "Purpose text", "Purpose hint");
  AddChild(*f_overview, "Scope", "Scope", "Scope text", "Scope hint");
  DataItem* background = AddChild(*f_overview, "Background", "Background", "Background text", "Background hint");
  background->documents[0] = 1;
  // The dataset's Purpose holds the same two numbers the other way round, so a mixed-up tree or
  // level shows.
  background->applicability[kFirstLevelEntry] = MakeEntry(2, 1);
  DataItem* f_requirements = AddChild(f, "Requirements", "Requirements", "", "Requirements hint");
  DataItem* f_requirement =
      AddChild(*f_requirements, "Requirement", "TBD_Requirement", "The system shall TBD.", "Requirement hint");
  f_requirement->documents[8] = 1;
  AddChild(*f_requirement, "Rationale", "Rationale", "Because TBD.", "Rationale hint");
  DataItem* f_tests = AddChild(f, "Tests", "Tests", "", "Tests hint");
  AddChild(*f_tests, "Test case", "Test_case", "Test TBD.", "Test hint");
  AddChild(*f_tests, "Extra", "TBDExtra", "Extra TBD.", "Extra hint");

  DataItem& d = root();
  d.title = "Project";
  overview = AddChild(d, "Overview", "Overview", "Overview text", "Overview hint");
  overview->documents[0] = 1;
  purpose = AddChild(*overview, "Purpose", "Purpose", "Purpose text", "Purpose hint");
  purpose->documents[0] = 1;
  purpose->applicability[kFirstLevelEntry] = MakeEntry(1, 2);
  scope = AddChild(*overview, "Scope", "Scope", "Scope text", "Scope hint");
  requirements = AddChild(d, "Requirements", "Requirements", "", "Requirements hint");
  requirement = AddChild(*requirements, "Requirement", "TBD_Requirement", "The system shall TBD.", "Requirement hint");
  requirement->documents[8] = 1;
  tests = AddChild(d, "Tests", "Tests", "", "Tests hint");
  test_case = AddChild(*tests, "Test case", "Test_case", "Test TBD.", "Test hint");
  test_case->documents[10] = 1;
}

void EditorFixture::Open() {
  editor = BuildEditor(nullptr, context);
  // A failed assertion leaves only this function; the test that called Open goes on.
  ASSERT_NE(editor, nullptr);
  editor->Show();
  Pump();
}

void EditorFixture::Select(DataItem* item) {
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->tree_entry, nullptr);
  editor->tree()->SelectItem(Entry(item));
}

wxColour EditorFixture::ColourOf(const DataItem* item) const { return editor->tree()->GetItemTextColour(Entry(item)); }

void EditorFixture::TypeText(const std::string& utf8) {
  // SetValue sends the text event as typing does, which ChangeValue would not.
  editor->item_text()->SetValue(wxString::FromUTF8(utf8.c_str()));
}

std::string EditorFixture::BoxText() const { return WxToStored(editor->item_text()->GetValue()); }

}  // namespace rurirud::testing
