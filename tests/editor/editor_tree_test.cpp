// Selection and commit, colours, check boxes, applicability cycles and title
// renames on the real dialog.
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "editor/editor_images.h"
#include "editor/rules/commit_logic.h"
#include "editor/rules/item_rules_logic.h"
#include "tests/editor/editor_fixture.h"

namespace rurirud::testing {
namespace {

// Checks what the editor writes back to the items and how the tree shows it. The common path is to
// select an item, change its text, hint or title, then select another item or close the dialog;
// that leaving step commits the change, so the tests look at the item after the move and not after
// the typing. Check boxes and level buttons act at once. A stored change marks the dataset
// modified and gives the item and its ancestors the colour held here. Two setups run the same
// dialog, with and without framework editing.
const wxColour kBlue(0, 0, 255);

// Compares decoded pixels, three bytes of RGB apiece, so a 16 by 16 picture means 768 bytes. The
// size test comes first because std::equal() reads as many bytes from y as from x and would run
// past a smaller picture. Transparency is not compared.
bool SameImage(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage();
  const wxImage y = b.ConvertToImage();
  if (x.GetSize() != y.GetSize()) return false;
  const std::size_t bytes = static_cast<std::size_t>(x.GetWidth()) * x.GetHeight() * 3;
  return std::equal(x.GetData(), x.GetData() + bytes, y.GetData());
}

class EditorTree : public EditorFixture {
 protected:
  void SetUp() override {
    BuildStandardTrees();
    Open();
  }
};

TEST_F(EditorTree, TypedTextIsStoredWhenAnotherItemIsSelected) {
  Select(purpose);
  EXPECT_EQ(BoxText(), "Purpose text");
  EXPECT_EQ(editor->hint_box()->GetValue(), "Purpose hint");
  TypeText("New purpose, «UTF-8» and\nsecond line");
  // This selection is what stores the text: the box is read back as UTF-8 into purpose before
  // scope is loaded into it.
  Select(scope);
  EXPECT_EQ(purpose->text, "New purpose, «UTF-8» and\nsecond line");
  EXPECT_EQ(BoxText(), "Scope text");
  EXPECT_TRUE(context.dataset.modified);
  // The edited item and its ancestors turn blue; others stay as they were.
  EXPECT_EQ(ColourOf(purpose), kBlue);
  EXPECT_EQ(ColourOf(overview), kBlue);
  EXPECT_EQ(ColourOf(&root()), kBlue);
  // The colour is kept twice, in the tree entry and as a pointer in the item. The pointers are
  // compared by address, so an equal colour in another object would not do.
  EXPECT_EQ(purpose->colour, &kEditedColour);
  EXPECT_EQ(root().colour, &kEditedColour);
  EXPECT_NE(ColourOf(scope), kBlue);
  EXPECT_EQ(scope->colour, &kLoadedColour);
  EXPECT_NE(ColourOf(requirements), kBlue);
  // The flag is down again once the edit is stored and the next item is shown.
  EXPECT_FALSE(editor->changed_flag());
}

TEST_F(EditorTree, SelectingAwayWithoutAChangeChangesNothing) {
  purpose->text = "Bytes that are not UTF-8: \xE9t\xE9 \xFF";  // shown as Latin-1, kept byte for byte
  Select(purpose);
  // Leaving an untouched item must not store anything. The box holds é for the byte E9 by now, and
  // writing that back as UTF-8 would turn the one byte into C3 A9.
  Select(scope);
  Select(requirement);
  EXPECT_FALSE(context.dataset.modified);
  EXPECT_EQ(purpose->text, "Bytes that are not UTF-8: \xE9t\xE9 \xFF");
  EXPECT_EQ(purpose->colour, &kLoadedColour);
  EXPECT_NE(ColourOf(overview), kBlue);
}

TEST_F(EditorTree, SelectingTheSameEntryAgainDoesNothing) {
  Select(purpose);
  TypeText("typed");
  // The handler is called directly. A commit here would show in purpose->text, a fresh load in the
  // box.
  editor->HandleSelection(Entry(purpose));   // the same entry once more
  EXPECT_EQ(purpose->text, "Purpose text");  // not committed yet
  EXPECT_EQ(BoxText(), "typed");             // and not reloaded either
  EXPECT_FALSE(context.dataset.modified);
}

TEST_F(EditorTree, ReloadCommitsAndShowsTheSelectedItemAgain) {
  Select(purpose);
  TypeText("kept");
  // Unlike the repeated selection in the test above, a reload commits and loads although the entry
  // stays the same, and reload_flag() has to be down again afterwards.
  editor->ReloadSelection();
  EXPECT_EQ(purpose->text, "kept");
  EXPECT_EQ(BoxText(), "kept");
  EXPECT_FALSE(editor->reload_flag());
  EXPECT_TRUE(context.dataset.modified);
}

TEST_F(EditorTree, ClosingCommitsTheShownItem) {
  Select(scope);
  TypeText("typed before closing");
  editor->Close();
  EXPECT_EQ(scope->text, "typed before closing");
  EXPECT_FALSE(editor->IsShown());
}

TEST_F(EditorTree, ItemCheckBoxSetsTheFlagAndTheAncestorsSectionBox) {
  Select(scope);
  EXPECT_FALSE(editor->item_check(5)->GetValue());
  // SetValue() on a wxCheckBox sends no event, so the test sets the box and then calls
  // ToggleDocument() itself.
  editor->item_check(5)->SetValue(true);
  editor->ToggleDocument(5);
  EXPECT_EQ(scope->documents[5], 1);
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(ColourOf(scope), kBlue);
  Select(overview);
  EXPECT_FALSE(editor->item_check(5)->GetValue());
  // A section box sums up the items below the entry: scope brings document 5, while overview's own
  // box for it stays clear.
  EXPECT_TRUE(editor->section_check(5)->GetValue());
  EXPECT_TRUE(editor->section_check(0)->GetValue());
  // The requirement has document 8, but it is not below overview. The root's box for 8, checked
  // further down, does include it.
  EXPECT_FALSE(editor->section_check(8)->GetValue());
  Select(scope);
  editor->item_check(5)->SetValue(false);
  editor->ToggleDocument(5);
  EXPECT_EQ(scope->documents[5], 0);
  Select(overview);
  // No other item below overview has document 5, so clearing the flag in scope clears the section
  // box too.
  EXPECT_FALSE(editor->section_check(5)->GetValue());
  // The root's section boxes cover the whole dataset.
  Select(&root());
  EXPECT_TRUE(editor->section_check(0)->GetValue());
  EXPECT_TRUE(editor->section_check(8)->GetValue());
  EXPECT_TRUE(editor->section_check(10)->GetValue());
  EXPECT_FALSE(editor->section_check(13)->GetValue());
}

TEST_F(EditorTree, ApplicabilityPicturesShowTheLevels) {
  Select(purpose);  // level A: objective "yes", CC1
  EXPECT_TRUE(SameImage(editor->objective_button(0)->GetBitmapLabel(), ObjectiveBitmap(1)));
  EXPECT_TRUE(SameImage(editor->category_button(0)->GetBitmapLabel(), ControlCategoryBitmap(2)));
  // Value 0 has a picture of its own, so a level without an objective is compared like the others.
  EXPECT_TRUE(SameImage(editor->objective_button(1)->GetBitmapLabel(), ObjectiveBitmap(0)));
  // Outside framework editing the buttons only display.
  EXPECT_FALSE(editor->objective_button(0)->IsEnabled());
}

TEST_F(EditorTree, RenamingOutsideFrameworkEditingChangesTheTitleOnly) {
  Select(scope);
  // SetItemText() changes the label in the tree alone; the title reaches the item when the next
  // selection commits it.
  editor->tree()->SetItemText(Entry(scope), wxString::FromUTF8("Scope and «limits»"));
  Select(purpose);
  EXPECT_EQ(scope->title, "Scope and «limits»");
  EXPECT_EQ(scope->type, "Scope");
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(ColourOf(scope), kBlue);
}

TEST_F(EditorTree, InPlaceLabelEditingRenamesTheItem) {
  Select(scope);
  wxTextCtrl* edit = editor->tree()->EditLabel(Entry(scope));
  // The next line uses the pointer, so the test has to stop here if no edit box was opened.
  ASSERT_NE(edit, nullptr);
  edit->SetValue(wxString::FromUTF8("Scope, edited in place"));
  // false keeps the typed text; true would discard it.
  editor->tree()->EndEditLabel(Entry(scope), false);
  Pump();
  EXPECT_EQ(editor->tree()->GetItemText(Entry(scope)), wxString::FromUTF8("Scope, edited in place"));
  Select(requirement);
  EXPECT_EQ(scope->title, "Scope, edited in place");
  EXPECT_EQ(scope->type, "Scope");
}

TEST_F(EditorTree, TitleStillBeingTypedInPlaceIsStoredByTheCommit) {
  // A click on another entry selects it before the edit box loses the focus.
  Select(scope);
  wxTextCtrl* edit = editor->tree()->EditLabel(Entry(scope));
  ASSERT_NE(edit, nullptr);
  edit->SetValue(wxString::FromUTF8("Scope, still being typed"));
  // Nothing ends the label edit before this selection, so the commit has to take the title from
  // the edit box that is still open.
  Select(purpose);
  EXPECT_EQ(scope->title, "Scope, still being typed");
  EXPECT_EQ(editor->tree()->GetItemText(Entry(scope)), wxString::FromUTF8("Scope, still being typed"));
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(ColourOf(scope), kBlue);
  // The commit also closes the edit box, so the old pointer must not be used again; the next
  // EditLabel() supplies a new one.
  EXPECT_EQ(editor->tree()->GetEditControl(), nullptr);
  // The close box ends the editor while the edit box is still open.
  edit = editor->tree()->EditLabel(Entry(purpose));
  ASSERT_NE(edit, nullptr);
  edit->SetValue("Aim, typed before closing");
  editor->Close();
  EXPECT_EQ(purpose->title, "Aim, typed before closing");
}

class EditorTreeFramework : public EditorFixture {
 protected:
  // framework_editing is set before the dialog opens. With it the level buttons and the hints can
  // be edited, and a new title can change the item's type.
  void SetUp() override {
    context.framework_editing = true;
    BuildStandardTrees();
    Open();
  }
};

TEST_F(EditorTreeFramework, ObjectiveAndCategoryCycleThroughTheirValues) {
  Select(scope);
  EXPECT_TRUE(editor->objective_button(2)->IsEnabled());
  // A click goes up by one and wraps from 2 to 0, so three clicks from 0 give 1, 2 and 0 and leave
  // the entry as it began.
  const unsigned objectives[] = {1, 2, 0};
  for (unsigned expected : objectives) {
    editor->CycleObjective(2);
    // Level entries begin at kFirstLevelEntry in the array, so button 2 changes element
    // kFirstLevelEntry + 2. Objective and category share that element.
    EXPECT_EQ(ObjectiveValue(scope->applicability[kFirstLevelEntry + 2]), expected);
    EXPECT_TRUE(SameImage(editor->objective_button(2)->GetBitmapLabel(), ObjectiveBitmap(expected)));
  }
  const unsigned categories[] = {1, 2, 0};
  for (unsigned expected : categories) {
    editor->CycleControlCategory(2);
    EXPECT_EQ(ControlCategory(scope->applicability[kFirstLevelEntry + 2]), expected);
    EXPECT_TRUE(SameImage(editor->category_button(2)->GetBitmapLabel(), ControlCategoryBitmap(expected)));
  }
  // Each click is a change of its own.
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(ColourOf(scope), kBlue);
  // Cycling one part leaves the other alone.
  scope->applicability[kFirstLevelEntry] = MakeEntry(2, 1);
  // The element was just set to objective 2 and category 1 without using the buttons. The
  // objective wraps to 0 and the category stays 1; the category click then gives 2 and leaves the
  // objective at 0.
  editor->CycleObjective(0);
  EXPECT_EQ(scope->applicability[kFirstLevelEntry], MakeEntry(0, 1));
  editor->CycleControlCategory(0);
  EXPECT_EQ(scope->applicability[kFirstLevelEntry], MakeEntry(0, 2));
}

TEST_F(EditorTreeFramework, HintsAreEditableAndStored) {
  Select(scope);
  editor->hint_box()->SetValue("A better hint");
  Select(purpose);
  EXPECT_EQ(scope->hint, "A better hint");
  EXPECT_TRUE(context.dataset.modified);
}

TEST_F(EditorTreeFramework, RenamingATbdItemRetypesItSilently) {
  requirement->type = "TBD";
  Select(requirement);
  editor->tree()->SetItemText(Entry(requirement), wxString::FromUTF8("Speed limit / km·h"));
  Select(scope);
  EXPECT_EQ(requirement->title, "Speed limit / km·h");
  // Spaces become underscores and the slash a numeric reference, 47. The raised dot is two bytes
  // in UTF-8, 194 and 183, and gets one reference per byte.
  EXPECT_EQ(requirement->type, "Speed_limit_&#47;_km&#194;&#183;h");
}

TEST_F(EditorTreeFramework, RenamingAnOriginalItemAsksFirst) {
  const std::string question_no = TypeChangeQuestion("Scope", "Range");
  // The answer is queued before the selection that commits the title, because the question comes
  // up inside that commit. After No the new title stands and the old type stays.
  dialogs.ExpectMessage(question_no, "Compatibility danger!", Icon::Warning, Buttons::YesNo, Answer::No);
  Select(scope);
  editor->tree()->SetItemText(Entry(scope), "Range");
  Select(purpose);
  EXPECT_EQ(scope->title, "Range");
  EXPECT_EQ(scope->type, "Scope");

  dialogs.ExpectMessage(TypeChangeQuestion("Purpose", "Aim"), "Compatibility danger!", Icon::Warning, Buttons::YesNo,
                        Answer::Yes);
  editor->tree()->SetItemText(Entry(purpose), "Aim");
  Select(scope);
  EXPECT_EQ(purpose->title, "Aim");
  EXPECT_EQ(purpose->type, "Aim");
  EXPECT_TRUE(dialogs.calls().back().style.centred);

  // A title of 85 characters or more never changes the type and asks nothing.
  const std::string long_title(85, 'x');
  // scope still has the type Scope after the earlier No, and no answer is queued for this rename.
  editor->tree()->SetItemText(Entry(scope), long_title);
  Select(purpose);
  EXPECT_EQ(scope->title, long_title);
  EXPECT_EQ(scope->type, "Scope");
  // An item whose title is left alone is never retyped, although title and type differ.
  Select(requirement);
  Select(test_case);
  EXPECT_EQ(requirement->type, "TBD_Requirement");
}

}  // namespace
}  // namespace rurirud::testing
