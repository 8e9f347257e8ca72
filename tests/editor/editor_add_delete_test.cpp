// The template and custom add buttons, framework-editing adds, and delete.
#include <wx/textctrl.h>

#include "editor/rules/item_rules_logic.h"
#include "tests/editor/editor_fixture.h"

namespace rurirud::testing {
namespace {

const wxColour kBlue(0, 0, 255);

const char kDeleteQuestion[] =
    "Are you sure you want to delete this data item\nand all of its sub-items (if any)?  If this is\n"
    "an item originally present in the framework\n(in other words, an item not added by you),\n"
    "then removing it could introduce incompatibilities\nwith existing project datasets.";

class EditorAddDelete : public EditorFixture {
 protected:
  void SetUp() override {
    BuildStandardTrees();
    Open();
  }
  // The item shown and current after an add must be the one linked at `where`.
  void ExpectAddedAndShown(DataItem* added) {
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(editor->current_entry(), Entry(added));
    EXPECT_EQ(editor->tree()->GetSelection(), Entry(added));
    EXPECT_EQ(editor->tree()->GetItemText(Entry(added)), wxString::FromUTF8(added->title.c_str()));
    EXPECT_EQ(BoxText(), added->text);
    EXPECT_TRUE(context.dataset.modified);
    for (DataItem* a = added; a != nullptr; a = a->parent) EXPECT_EQ(ColourOf(a), kBlue) << a->title;
    EXPECT_TRUE(editor->delete_button()->IsEnabled());
  }
};

TEST_F(EditorAddDelete, TemplateSiblingNotYetPresentIsInsertedAfterTheSelection) {
  Select(scope);
  EXPECT_TRUE(editor->add_template_button()->IsEnabled());       // Background follows Scope in the framework
  EXPECT_FALSE(editor->add_sub_template_button()->IsEnabled());  // Scope has no framework sub-items
  editor->AddFromTemplate(false);
  DataItem* added = scope->next;
  ExpectAddedAndShown(added);
  EXPECT_EQ(added->title, "Background");
  EXPECT_EQ(added->type, "Background");
  EXPECT_EQ(added->hint, "Background hint");
  EXPECT_EQ(added->documents[0], 1);
  EXPECT_EQ(added->applicability[kFirstLevelEntry], MakeEntry(2, 1));
  EXPECT_EQ(added->parent, overview);
  EXPECT_EQ(editor->tree()->GetNextSibling(Entry(scope)), Entry(added));
  EXPECT_EQ(editor->hint_box()->GetValue(), "Background hint");
  // Background is the last of its framework siblings and is not repeatable.
  EXPECT_FALSE(editor->add_template_button()->IsEnabled());
}

TEST_F(EditorAddDelete, RepeatableTypesAreCopiedAgainWithTheirSubItems) {
  Select(requirement);
  EXPECT_TRUE(editor->add_template_button()->IsEnabled());
  editor->AddFromTemplate(false);
  DataItem* added = requirement->next;
  ExpectAddedAndShown(added);
  EXPECT_EQ(added->type, "TBD_Requirement");
  ASSERT_NE(added->child, nullptr);
  EXPECT_EQ(added->child->title, "Rationale");
  EXPECT_EQ(added->child->parent, added);
  // The copied sub-item has its own entry, in the default colour.
  ASSERT_NE(added->child->tree_entry, nullptr);
  EXPECT_EQ(editor->tree()->GetItemParent(Entry(added->child)), Entry(added));
  EXPECT_TRUE(editor->add_template_button()->IsEnabled());  // still repeatable

  // "Test case" is followed in the framework by the repeatable "Extra".
  Select(test_case);
  editor->AddFromTemplate(false);
  EXPECT_EQ(test_case->next->type, "TBDExtra");
  // With Extra already after it, Test case offers Extra again because it is repeatable.
  Select(test_case);
  EXPECT_TRUE(editor->add_template_button()->IsEnabled());
}

TEST_F(EditorAddDelete, TemplateButtonsAreDisabledWhereTheFrameworkOffersNothing) {
  Select(purpose);  // followed by Scope already, and neither type is repeatable
  EXPECT_FALSE(editor->add_template_button()->IsEnabled());
  Select(overview);  // its framework sub-item Purpose is already its first child
  EXPECT_FALSE(editor->add_template_button()->IsEnabled());
  EXPECT_FALSE(editor->add_sub_template_button()->IsEnabled());
  Select(requirements);  // repeatable first sub-item
  EXPECT_TRUE(editor->add_sub_template_button()->IsEnabled());
  Select(&root());
  EXPECT_FALSE(editor->add_template_button()->IsEnabled());
  EXPECT_FALSE(editor->add_sub_template_button()->IsEnabled());
  EXPECT_FALSE(editor->delete_button()->IsEnabled());
  EXPECT_TRUE(editor->add_custom_button()->IsEnabled());
  EXPECT_TRUE(editor->add_sub_custom_button()->IsEnabled());
}

TEST_F(EditorAddDelete, RootGetsNoTemplateItems) {
  Select(&root());
  editor->AddFromTemplate(false);  // nothing at all after the root
  EXPECT_EQ(root().next, nullptr);
  dialogs.ExpectMessage("Sorry, cannot create new item.", "Fatal error", Icon::Error, Buttons::Ok);
  editor->AddFromTemplate(true);
  EXPECT_EQ(root().child, overview);
  EXPECT_FALSE(context.dataset.modified);
}

TEST_F(EditorAddDelete, TemplateSubItemBecomesTheFirstChild) {
  Select(requirement);  // no children yet; the framework has Rationale below it
  EXPECT_TRUE(editor->add_sub_template_button()->IsEnabled());
  editor->AddFromTemplate(true);
  DataItem* added = requirement->child;
  ExpectAddedAndShown(added);
  EXPECT_EQ(added->title, "Rationale");
  EXPECT_TRUE(editor->tree()->IsExpanded(Entry(requirement)));
  // Requirements: a repeatable first sub-item goes in front of the existing one.
  Select(requirements);
  editor->AddFromTemplate(true);
  EXPECT_EQ(requirements->child->type, "TBD_Requirement");
  EXPECT_EQ(requirements->child->next, requirement);
  wxTreeItemIdValue cookie;
  EXPECT_EQ(editor->tree()->GetFirstChild(Entry(requirements), cookie), Entry(requirements->child));
}

TEST_F(EditorAddDelete, PendingEditsOfTheSelectedItemSurviveAnAdd) {
  Select(requirement);
  TypeText("The system shall stop.");
  editor->AddFromTemplate(false);
  EXPECT_EQ(requirement->text, "The system shall stop.");
  EXPECT_EQ(requirement->next->text, "The system shall TBD.");
}

TEST_F(EditorAddDelete, CustomItemsKeepDocumentsButNotApplicability) {
  Select(purpose);
  editor->AddCustom(false);
  DataItem* added = purpose->next;
  ExpectAddedAndShown(added);
  EXPECT_EQ(added->title, "TBD");
  EXPECT_EQ(added->type, "TBD");
  EXPECT_EQ(added->text, "TBD");
  EXPECT_EQ(added->hint, kCustomItemHint);
  EXPECT_EQ(added->documents[0], 1);
  for (uint32_t entry : added->applicability) EXPECT_EQ(entry, 0u);
  EXPECT_EQ(added->next, scope);
  EXPECT_EQ(added->child, nullptr);

  Select(&root());
  editor->AddCustom(false);  // nothing after the root
  EXPECT_EQ(root().next, nullptr);
  editor->AddCustom(true);  // but a first child of the root
  ASSERT_EQ(root().child->type, "TBD");
  EXPECT_EQ(root().child->next, overview);
  ExpectAddedAndShown(root().child);
}

TEST_F(EditorAddDelete, DeleteAsksForOriginalItemsAndHonoursNo) {
  Select(scope);
  dialogs.ExpectMessage(kDeleteQuestion, "Confirm", Icon::Question, Buttons::YesNo, Answer::No);
  editor->DeleteSelected();
  EXPECT_EQ(purpose->next, scope);
  EXPECT_EQ(editor->current_entry(), Entry(scope));
  EXPECT_TRUE(dialogs.calls().back().style.centred);

  dialogs.ExpectMessage(kDeleteQuestion, "Confirm", Icon::Question, Buttons::YesNo, Answer::Yes);
  const unsigned entries = editor->tree()->GetCount();
  editor->DeleteSelected();
  EXPECT_EQ(purpose->next, nullptr);
  EXPECT_EQ(editor->tree()->GetCount(), entries - 1);
  EXPECT_FALSE(editor->current_entry().IsOk());
  EXPECT_EQ(BoxText(), "");
  // Nothing had changed before: the dataset still counts as unmodified.
  EXPECT_FALSE(context.dataset.modified);
}

TEST_F(EditorAddDelete, DeletingAnItemWithSubItemsAndPendingEdits) {
  Select(overview);
  TypeText("edited just before the delete");
  dialogs.ExpectMessage(kDeleteQuestion, "Confirm", Icon::Question, Buttons::YesNo, Answer::Yes);
  editor->DeleteSelected();
  EXPECT_EQ(root().child, requirements);
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_EQ(editor->tree()->GetCount(), 5u);
  // Whatever the tree selects next is shown, and commits reach only live items.
  Pump();
  DataItem* now = editor->FindItemByEntry(editor->tree()->GetSelection());
  if (now != nullptr) {
    EXPECT_EQ(BoxText(), now->text);
  }
  Select(test_case);
  TypeText("after the delete");
  Select(requirement);
  EXPECT_EQ(test_case->text, "after the delete");
}

TEST_F(EditorAddDelete, TbdItemsGoWithoutAQuestionAndTheRootStays) {
  Select(scope);
  editor->AddCustom(false);
  DataItem* added = scope->next;
  ASSERT_NE(added, nullptr);
  editor->DeleteSelected();  // "TBD": no question
  EXPECT_EQ(scope->next, nullptr);
  Select(&root());
  editor->DeleteSelected();
  EXPECT_EQ(root().child, overview);
  EXPECT_EQ(editor->tree()->GetCount(), 8u);
}

class EditorAddDeleteFramework : public EditorFixture {
 protected:
  void SetUp() override {
    context.framework_editing = true;
    BuildStandardTrees();
    Open();
  }
};

TEST_F(EditorAddDeleteFramework, TemplateButtonsAddEmptyItemsThatKeepEverything) {
  Select(purpose);
  EXPECT_TRUE(editor->add_template_button()->IsEnabled());
  EXPECT_TRUE(editor->add_sub_template_button()->IsEnabled());
  editor->AddFromTemplate(false);
  DataItem* added = purpose->next;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->title, "TBD");
  EXPECT_EQ(added->hint, kFrameworkItemHint);
  EXPECT_EQ(added->documents[0], 1);
  EXPECT_EQ(added->applicability[kFirstLevelEntry], MakeEntry(1, 2));
  EXPECT_EQ(editor->hint_box()->GetValue(), kFrameworkItemHint);
  EXPECT_TRUE(editor->add_template_button()->IsEnabled());
  EXPECT_TRUE(editor->add_sub_template_button()->IsEnabled());
  EXPECT_TRUE(context.dataset.modified);

  editor->AddFromTemplate(true);
  ASSERT_NE(added->child, nullptr);
  EXPECT_EQ(added->child->title, "TBD");
  EXPECT_EQ(added->child->parent, added);
}

}  // namespace
}  // namespace rurirud::testing
