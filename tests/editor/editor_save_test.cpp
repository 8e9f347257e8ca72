// The save and build buttons, and the editor opened modally by OpenEditor.
#include <dirent.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include "dataset/dataset_reader.h"
#include "editor/open_editor.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Gives each test the standard trees and a dataset path in a temporary directory. Nothing is at
// that path until a test saves, which lets a test check that no file was written.
class EditorSave : public EditorFixture {
 protected:
  void SetUp() override {
    BuildStandardTrees();
    context.dataset.path = dir.File("project.xml");
    Open();
  }
  TempDir dir{"editor-save"};
};

TEST_F(EditorSave, SavesWhatIsTypedAndKeepsEditing) {
  Select(purpose);
  TypeText("Saved «purpose»\nwith two lines");
  dialogs.ExpectMessage("File saved.", "Status", Icon::Information, Buttons::Ok);
  // The typed text is still only in the box here. Saving has to commit it to the item first, or
  // the file would hold the old text.
  editor->SaveFromEditor();
  EXPECT_FALSE(context.dataset.modified);
  EXPECT_TRUE(dialogs.calls().back().style.centred);
  EXPECT_EQ(BoxText(), "Saved «purpose»\nwith two lines");  // shown again, still editable
  // Read into a fresh root, so that the checks rest on the file and not on the items in memory.
  // Purpose is the first child of the first child.
  RootItem reloaded;
  ASSERT_EQ(LoadDataset(context.dataset.path, reloaded.item, false), 0);
  ASSERT_NE(reloaded.item.child, nullptr);
  ASSERT_NE(reloaded.item.child->child, nullptr);
  EXPECT_EQ(reloaded.item.child->child->title, "Purpose");
  EXPECT_EQ(reloaded.item.child->child->text, "Saved «purpose»\nwith two lines");
}

TEST_F(EditorSave, ReadOnlyDatasetIsNotSavedAndStaysModified) {
  context.dataset.read_only = true;
  Select(scope);
  TypeText("changed");
  dialogs.ExpectMessage("This file was opened read-only.\nIt can only be saved with /File/SaveAs.", "Error",
                        Icon::Error, Buttons::Ok);
  editor->SaveFromEditor();
  // The commit comes before the refusal, so the change stays in memory and the flag still tells
  // that it is unsaved.
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(scope->text, "changed");  // committed all the same
  EXPECT_FALSE(FileExists(context.dataset.path));
}

TEST_F(EditorSave, FailedSaveSaysSoAndKeepsTheModifiedFlag) {
  // The directory does not exist, so the file cannot be created there.
  context.dataset.path = dir.File("no-such-directory/project.xml");
  Select(scope);
  TypeText("changed");
  dialogs.ExpectMessage("Could not save the file.", "Error", Icon::Error, Buttons::Ok);
  editor->SaveFromEditor();
  EXPECT_TRUE(context.dataset.modified);
}

// Joins the contents of the directory's entries in whatever order they come, which is enough to
// search for a phrase. A directory that cannot be opened gives an empty string, and the search
// then fails the test.
std::string AllFilesUnder(const std::string& directory) {
  std::string all;
  DIR* d = opendir(directory.c_str());
  if (d == nullptr) return all;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") all += ReadFile(directory + "/" + name);
  }
  closedir(d);
  return all;
}

TEST_F(EditorSave, BuildCommitsTheShownItemFirst) {
  // Without a date in its name the output directory can be named below: "project.documents", after
  // project.xml.
  context.settings.undated_output_directory = true;
  Select(purpose);
  TypeText("Text typed just before the build");
  dialogs.AnswerNextMessage(Answer::Ok);  // the build's own report
  editor->BuildFromEditor();
  EXPECT_EQ(purpose->text, "Text typed just before the build");
  EXPECT_NE(AllFilesUnder(dir.File("project.documents")).find("Text typed just before the build"), std::string::npos);
}

// The whole road through OpenEditor: a modal loop, steps taken inside it,
// closing by the close box, and the status line afterwards.
TEST_F(EditorSave, OpenEditorRunsModallyAndCommitsOnClose) {
  // The editor from SetUp has to go first, as OpenEditor builds its own on the same items.
  editor.reset();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
  frame->CreateStatusBar(1);
  frame->Show();
  bool stepped = false;
  // Queued now and run by the modal loop inside OpenEditor, which blocks until the dialog closes.
  // The locals captured by reference are therefore still alive.
  frame->CallAfter([&]() {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* open = dynamic_cast<XmlEditorDialogClass*>(w);
      // Passes over the frame and any editor that is not running modally.
      if (open == nullptr || !open->IsModal()) continue;
      stepped = true;
      open->tree()->SelectItem(wxTreeItemId(scope->tree_entry));
      open->item_text()->SetValue("typed in the modal editor");
      open->Close();  // the close box
    }
  });
  OpenEditor(frame, context);
  // Shows that the steps ran inside the loop.
  EXPECT_TRUE(stepped);
  // No other entry was selected after the typing, so it is the closing that commits the text.
  EXPECT_EQ(scope->text, "typed in the modal editor");
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxString::FromUTF8(context.dataset.path.c_str()));
  // The tree entries mean nothing once the editor is gone.
  EXPECT_EQ(scope->tree_entry, nullptr);
  EXPECT_EQ(root().tree_entry, nullptr);
  // Destroying a frame only marks it for deletion; the rounds that follow let the toolkit delete
  // it.
  frame->Destroy();
  Pump();
}

}  // namespace
}  // namespace rurirud::testing
