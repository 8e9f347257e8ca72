// The editor as built: labels, window names, states per mode and settings,
// fonts, the DO-254 layout, opening without a dataset, and screenshots.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "dataset/dataset_reader.h"
#include "editor/open_editor.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Opens the real editor dialog on a prepared context and reads back what its controls show:
// labels, window names, enabled and shown states, fonts, sizes and hint text. The mode, settings
// and item trees go into the context first, then the dialog is built; a test that needs another
// mode or size destroys the dialog and opens a new one on the same context. Layout tests use the
// small in-memory trees or none, while the two hint box tests at the end load the installed
// framework and the fuel-quantity example into the same roots. There, selecting an item both
// commits the previous one and refreshes the hint box.
class EditorLayout : public EditorFixture {};

TEST_F(EditorLayout, Do178bLabelsNamesAndInitialStates) {
  BuildStandardTrees();
  Open();
  EXPECT_EQ(editor->GetTitle(), "DO-178B documentation dataset editor");
  EXPECT_EQ(editor->GetSize(), wxSize(1280, 1024));
  EXPECT_FALSE(editor->HasFlag(wxRESIZE_BORDER));
  // One index runs through the item checks, the section checks and the navigation choice, so
  // position in this table is the document number. Both tables hold 14 entries, and kDocumentCount
  // must not exceed that.
  const char* codes[] = {"PSAC", "SDP", "SVP", "SCMP", "SQAP", "SRS", "SDS",
                         "SCS",  "SRD", "SDD", "SVCP", "SECI", "SCI", "SAS"};
  // Window names are not just the labels in another case: index 9 is labelled "SDD" but named
  // "Dd", giving "DdCheck" and "DdSection".
  const char* names[] = {"Psac", "Sdp", "Svp", "Scmp", "Sqap", "Srs", "Sds",
                         "Scs",  "Srd", "Dd",  "Svcp", "Seci", "Sci", "Sas"};
  for (int i = 0; i < kDocumentCount; ++i) {
    EXPECT_EQ(editor->item_check(i)->GetLabel(), codes[i]);
    EXPECT_EQ(editor->section_check(i)->GetLabel(), codes[i]);
    EXPECT_EQ(editor->item_check(i)->GetName(), std::string(names[i]) + "Check");
    EXPECT_EQ(editor->section_check(i)->GetName(), std::string(names[i]) + "Section");
    EXPECT_TRUE(editor->item_check(i)->IsEnabled());
    EXPECT_FALSE(editor->section_check(i)->IsEnabled());
    EXPECT_EQ(editor->navigation_choice()->GetString(i), codes[i]);
  }
  EXPECT_EQ(editor->navigation_choice()->GetSelection(), 0);
  EXPECT_EQ(editor->item_check(9)->GetToolTipText(),
            "This indicates that the data item is relevant to the Design Description document.");
  EXPECT_EQ(editor->section_check(9)->GetToolTipText(),
            "This indicates that the section's contents are is relevant to the Design Description document.");
  EXPECT_EQ(editor->item_check(10)->GetToolTipText(),
            "This indicates that the data item is relevant to the Sofware Verification Cases and Procedures document");
  EXPECT_EQ(editor->tree()->GetName(), "ItemTree");
  EXPECT_EQ(editor->item_text()->GetName(), "ItemText");
  EXPECT_EQ(editor->hint_box()->GetName(), "HintBox");
  // The template and custom buttons share the name "Add", so a lookup by window name cannot tell
  // them apart; the accessors can.
  EXPECT_EQ(editor->add_template_button()->GetName(), "Add");
  EXPECT_EQ(editor->add_custom_button()->GetName(), "Add");
  EXPECT_EQ(editor->add_sub_template_button()->GetName(), "AddSub");
  EXPECT_EQ(editor->delete_button()->GetName(), "Del");
  for (int l = 0; l < kLevelCount; ++l) {
    // Indexing the literal yields one letter, so level 0 gives "BitmapSatA" and "CcA". With five
    // letters, kLevelCount may be at most 5.
    EXPECT_EQ(editor->objective_button(l)->GetName(), std::string("BitmapSat") + "ABCDE"[l]);
    EXPECT_EQ(editor->category_button(l)->GetName(), std::string("Cc") + "ABCDE"[l]);
    // Outside framework editing the level buttons are visible but locked, so disabled and shown
    // are checked separately.
    EXPECT_FALSE(editor->objective_button(l)->IsEnabled());
    EXPECT_FALSE(editor->category_button(l)->IsEnabled());
    EXPECT_TRUE(editor->objective_button(l)->IsShown());
  }
  EXPECT_TRUE(editor->applicability_label()->IsShown());
  EXPECT_FALSE(editor->find_again_button()->IsEnabled());
  EXPECT_TRUE(editor->table_button()->IsEnabled());
  // Whatever the tree selects by itself is at most the root: no template add, no delete.
  EXPECT_FALSE(editor->add_template_button()->IsEnabled());
  EXPECT_FALSE(editor->delete_button()->IsEnabled());
  // The hint box is grey and read-only outside framework editing.
  EXPECT_FALSE(editor->hint_box()->IsEditable());
  EXPECT_NE(editor->hint_box()->GetBackgroundColour(), *wxWHITE);
  // The markup choice holds the novice list with its first entry chosen.
  EXPECT_EQ(editor->markup_choice()->GetCount(), 11u);
  EXPECT_EQ(editor->markup_choice()->GetStringSelection(), "citetitle");
  EXPECT_TRUE(editor->novice_button()->GetValue());
  // Default fonts: text 14-point bold fixed pitch, tree 12-point normal.
  EXPECT_EQ(editor->item_text()->GetFont().GetPointSize(), 14);
  EXPECT_EQ(editor->item_text()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(editor->tree()->GetFont().GetPointSize(), 12);
  EXPECT_EQ(editor->tree()->GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
  // The whole dataset is in the tree with the root expanded.
  EXPECT_EQ(editor->tree()->GetCount(), 8u);
  // The eight entries counted above are the root and the seven items the fixture names, from
  // overview to test_case.
  EXPECT_TRUE(editor->tree()->IsExpanded(Entry(&root())));
  EXPECT_EQ(editor->tree()->GetItemText(Entry(purpose)), "Purpose");
}

TEST_F(EditorLayout, Do254ShowsItsCodesAndOnlyTheControlCategoryGroup) {
  // The mode has to be in the settings before Open(), since the title and labels are checked on
  // the dialog as built.
  context.settings.do254_mode = true;
  BuildStandardTrees();
  Open();
  EXPECT_EQ(editor->GetTitle(), "DO-254 documentation dataset editor");
  const char* codes[] = {"PHAC", "HDP", "HVVP", "HCMP", "HPAP", "RS",   "HDS",
                         "VVS",  "HRD", "HDRD", "HTPR", "HATC", "HARS", "HAS"};
  for (int i = 0; i < kDocumentCount; ++i) {
    EXPECT_EQ(editor->item_check(i)->GetLabel(), codes[i]);
    EXPECT_EQ(editor->section_check(i)->GetLabel(), codes[i]);
    EXPECT_EQ(editor->navigation_choice()->GetString(i), codes[i]);
  }
  // The tool tips name the DO-178B documents in both modes.
  EXPECT_EQ(editor->item_check(0)->GetToolTipText(),
            "This indicates that the data item is relevant to the Plan for Software Aspects of Certification "
            "document.");
  EXPECT_FALSE(editor->applicability_label()->IsShown());
  // Hiding is per group: at each level the objective button disappears while the category button
  // beside it stays.
  for (int l = 0; l < kLevelCount; ++l) {
    EXPECT_FALSE(editor->objective_button(l)->IsShown());
    EXPECT_TRUE(editor->category_button(l)->IsShown());
  }
  // The result is ignored, so a failed capture does not fail the test.
  SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/editor-do254.png");
}

// One setting carries both size and weight: the absolute value is the point size, and the sign
// picks bold (positive) or normal (negative). So 16 means 16-point bold and -16 means 16-point
// normal.
struct FontCase {
  int text_size;
  int tree_size;
  int text_points;
  bool text_bold;
  int tree_points;
  bool tree_bold;
};

TEST_F(EditorLayout, FontsFollowTheSizeSettings) {
  // Text and tree get opposite signs in each row, and the second row swaps them, so each control
  // is seen both bold and normal and neither can be taking its weight from the other.
  const FontCase cases[] = {
      {10, -10, 10, true, 10, false},
      {-10, 8, 10, false, 8, true},
      {16, -16, 16, true, 16, false},
  };
  for (const FontCase& c : cases) {
    context.settings.text_font_size = c.text_size;
    context.settings.tree_font_size = c.tree_size;
    Open();
    EXPECT_EQ(editor->item_text()->GetFont().GetPointSize(), c.text_points) << c.text_size;
    EXPECT_EQ(editor->item_text()->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, c.text_bold) << c.text_size;
    // The fixed-pitch family must hold whatever the size and weight.
    EXPECT_EQ(editor->item_text()->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
    EXPECT_EQ(editor->tree()->GetFont().GetPointSize(), c.tree_points) << c.tree_size;
    EXPECT_EQ(editor->tree()->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, c.tree_bold) << c.tree_size;
    // Destroys this dialog before the next row changes the settings, so the fonts read next belong
    // to a newly built editor.
    editor.reset();
  }
}

TEST_F(EditorLayout, FrameworkEditingEnablesApplicabilityAndHints) {
  context.framework_editing = true;
  BuildStandardTrees();
  Open();
  // Nothing has been selected yet: the mode alone unlocks these buttons.
  for (int l = 0; l < kLevelCount; ++l) {
    EXPECT_TRUE(editor->objective_button(l)->IsEnabled());
    EXPECT_TRUE(editor->category_button(l)->IsEnabled());
  }
  EXPECT_TRUE(editor->hint_box()->IsEditable());
  EXPECT_EQ(editor->hint_box()->GetBackgroundColour(), *wxWHITE);
}

TEST_F(EditorLayout, ResizableOnlyWithoutTheWorkaround) {
  context.settings.resize_workaround = false;
  // Differs from the 1280 by 1024 expected under default settings, so the size check below can
  // pass only if these limits are used.
  context.settings.max_editor_width = 1100;
  context.settings.max_editor_height = 900;
  Open();
  EXPECT_TRUE(editor->HasFlag(wxRESIZE_BORDER));
  EXPECT_TRUE(editor->HasFlag(wxMAXIMIZE_BOX));
  EXPECT_EQ(editor->GetSize(), wxSize(1100, 900));
}

TEST_F(EditorLayout, WithoutADatasetOnlyTheMessageIsShown) {
  context.dataset_loaded = false;
  // The expected message is scripted before the call that raises it. OpenEditor() is used instead
  // of the fixture's Open() because the message comes from there.
  dialogs.ExpectMessage(
      "There is no project-dataset file loaded at the moment.\nYou will have to open a file before editing it.\n",
      "Sorry!", Icon::Exclamation, Buttons::Ok);
  OpenEditor(nullptr, context);
  // Stops here unless there was exactly one dialog, which also makes index 0 valid below.
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_TRUE(dialogs.calls()[0].style.centred);
}

TEST_F(EditorLayout, ScreenshotsOfBothModes) {
  BuildStandardTrees();
  // Written straight into the item before opening, so the text box shows it on selection without
  // any edit being typed.
  purpose->text = "The purpose of this project is TBD.\nSecond line with «UTF-8» text.";
  Open();
  Select(purpose);
  SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/editor-normal.png");
  editor.reset();
  context.framework_editing = true;
  // The tree is rebuilt here, which gives the items new entries; those from the destroyed dialog
  // can no longer be used for selecting.
  Open();
  Select(purpose);
  SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/editor-framework.png");
}

// The child of `parent` titled `title`, or nullptr.
DataItem* ChildTitled(DataItem& parent, const std::string& title) {
  // Looks at direct children only and compares the whole title; among equal titles the first in
  // sibling order wins.
  for (DataItem* c = parent.child; c != nullptr; c = c->next) {
    if (c->title == title) return c;
  }
  return nullptr;
}

// On the real framework and example, the read-only hint box shows after the
// hint the objectives the item serves, found through its template match;
// an item the author added shows those of its template parent. They are
// never stored, and framework editing shows the hint alone.
TEST_F(EditorLayout, HintBoxShowsTheObjectivesAnItemServes) {
  context.settings.program_directory = RURIRUD_BIN_DIR;
  context.settings.template_file_name = ".template.xml";
  // Loads the same file that the settings name as the template. A result of 0 means success, and
  // the lookups below depend on both loads.
  ASSERT_EQ(LoadDataset(std::string(RURIRUD_BIN_DIR) + "/.template.xml", framework(), false), 0);
  context.dataset.path = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";
  ASSERT_EQ(LoadDataset(context.dataset.path, root(), false), 0);
  DataItem* srd = ChildTitled(root(), "Software Requirements Data");
  ASSERT_NE(srd, nullptr);
  DataItem* group = ChildTitled(*srd, "Software Functions");
  ASSERT_NE(group, nullptr);
  // Hides the fixture member of the same name, which belongs to the in-memory trees.
  DataItem* requirement = ChildTitled(*group, "Tank Mass Computation");
  ASSERT_NE(requirement, nullptr);
  // Added before Open() so that the item gets a tree entry and can be selected. It is linked
  // directly, not through the editor, so it does not mark the dataset as modified.
  DataItem* added =
      AddChild(*requirement, "TBD", "TBD", "An author's note.", "This is a CUSTOM item, not present in the framework.");
  // A copy taken before the editor runs, so a later change to the stored hint would be noticed.
  const std::string hint = requirement->hint;
  Open();
  Select(requirement);
  Pump();
  const std::string shown = editor->hint_box()->GetValue().ToStdString();
  // A backward search from position 0 can match only at the very start, so this demands that the
  // box begins with the hint, a blank line and the heading.
  EXPECT_EQ(shown.rfind(hint + "\n\nObjectives this item serves", 0), 0u) << shown;
  // The leading newline ties the match to the start of a line in the list.
  EXPECT_NE(shown.find("\nA-2.1 (Y Y Y Y) Develop the high-level requirements"), std::string::npos) << shown;
  // Testing belongs to the test cases below the requirement, and its review
  // to the verification results, not to it.
  EXPECT_EQ(shown.find("A-6.1"), std::string::npos);
  EXPECT_EQ(shown.find("A-3.1"), std::string::npos);
  SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/editor-objectives.png");

  Select(added);
  Pump();
  EXPECT_NE(editor->hint_box()->GetValue().ToStdString().find("\nA-2.1 (Y Y Y Y)"), std::string::npos);
  // An item that serves no objective gets no heading at all, not an empty list.
  Select(ChildTitled(*ChildTitled(root(), "Project Overall Information"), "Company Name"));
  Pump();
  EXPECT_EQ(editor->hint_box()->GetValue().ToStdString().find("Objectives"), std::string::npos);
  // The box has shown more than the hint and several selections have passed, yet neither the hint
  // nor the modified flag may have changed.
  EXPECT_EQ(requirement->hint, hint);
  EXPECT_FALSE(context.dataset.modified);

  editor.reset();
  context.framework_editing = true;
  Open();
  Select(requirement);
  Pump();
  // Exact equality matters here because the box is editable in this mode, so added lines would mix
  // with text the user can change.
  EXPECT_EQ(editor->hint_box()->GetValue().ToStdString(), hint);
}

// After the objectives the hint box lists the item's labels, what it traces
// to and what traces to it; a commit (here by selecting another item) moves
// them at once, and none of it is ever stored.
TEST_F(EditorLayout, HintBoxShowsTheTraceAndFollowsCommits) {
  context.settings.program_directory = RURIRUD_BIN_DIR;
  context.settings.template_file_name = ".template.xml";
  ASSERT_EQ(LoadDataset(std::string(RURIRUD_BIN_DIR) + "/.template.xml", framework(), false), 0);
  context.dataset.path = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";
  ASSERT_EQ(LoadDataset(context.dataset.path, root(), false), 0);
  DataItem* group = ChildTitled(*ChildTitled(root(), "Software Requirements Data"), "Software Functions");
  ASSERT_NE(group, nullptr);
  DataItem* sr1 = ChildTitled(*group, "Tank Mass Computation");
  DataItem* sr2 = ChildTitled(*group, "Attitude Compensation");
  ASSERT_NE(sr1, nullptr);
  ASSERT_NE(sr2, nullptr);
  DataItem* tc1 = ChildTitled(*sr1, "TC-001 Accuracy at Level Attitude");
  ASSERT_NE(tc1, nullptr);
  const std::string hint = sr1->hint;
  Open();
  Select(sr1);
  Pump();
  std::string shown = editor->hint_box()->GetValue().ToStdString();
  const size_t objectives = shown.find("\n\nObjectives this item serves");
  // One unbroken block: label, targets, then sources. FQ-SYS-010 matches no item in the dataset,
  // so it is listed by its bare name with a remark.
  const size_t trace = shown.find(
      "\n\nLabels: [SR1]\nTraces to:\n  FQ-SYS-010 (outside the dataset)\nTraced by:\n"
      "  TC-001 Accuracy at Level Attitude (test case)\n");
  EXPECT_NE(objectives, std::string::npos) << shown;
  // Must stop the test on failure: npos is the largest size_t, so a missing trace block would
  // still satisfy the order check below.
  ASSERT_NE(trace, std::string::npos) << shown;
  EXPECT_LT(objectives, trace);
  // Searched for separately, so its place among the other tracing items is left open.
  EXPECT_NE(shown.find("\n  [SL1] Probe Sampling (low-level requirement)"), std::string::npos) << shown;
  SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/editor-trace.png");

  // The test case now verifies SR2; the commit comes with the next selection.
  Select(tc1);
  Pump();
  EXPECT_NE(editor->hint_box()->GetValue().ToStdString().find(
                "Traces to:\n  [SR1] Tank Mass Computation (high-level requirement)\nTraced by: nothing"),
            std::string::npos);
  // Replaces the whole text, including the trace to SR1. Until another item is selected the change
  // exists only in the text box.
  TypeText("Normal range: as before.\n<trace>[SR2]</trace>");
  // This selection must commit the test case first and work out SR2's trace afterwards; in the
  // other order TC-001 would be missing from the list.
  Select(sr2);
  Pump();
  EXPECT_NE(editor->hint_box()->GetValue().ToStdString().find("\n  TC-001 Accuracy at Level Attitude (test case)"),
            std::string::npos);
  // The other half of the move: SR1 must lose TC-001 just as SR2 gained it.
  Select(sr1);
  Pump();
  shown = editor->hint_box()->GetValue().ToStdString();
  EXPECT_EQ(shown.find("TC-001"), std::string::npos) << shown;
  EXPECT_EQ(sr1->hint, hint);
  // The item keeps exactly what was typed, trace markup included, with nothing from the hint box
  // added.
  EXPECT_EQ(tc1->text, "Normal range: as before.\n<trace>[SR2]</trace>");
}

}  // namespace
}  // namespace rurirud::testing
