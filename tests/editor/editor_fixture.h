// A real editor dialog on a small dataset and framework built in memory,
// with scripted dialogs.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/treectrl.h>

#include "editor/xml_editor_dialog.h"
#include "startup/app_context.h"
#include "tests/support/item_tree.h"
#include "tests/support/scripted_dialogs.h"

namespace rurirud::testing {

// Lets the toolkit handle what is pending (events, idle work, drawing).
void Pump(int rounds = 3);

// Saves a picture of the screen (the Xvfb root window) to `path` as PNG.
bool SaveScreenshot(const std::string& path);

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture();
  ~EditorFixture() override;

  // Builds the framework and the dataset described in editor_fixture.cpp.
  void BuildStandardTrees();
  // Builds and shows the editor (not modal) on the context as it is.
  void Open();

  void Select(DataItem* item);
  wxTreeItemId Entry(const DataItem* item) const { return wxTreeItemId(item->tree_entry); }
  wxColour ColourOf(const DataItem* item) const;
  DataItem& root() { return context.dataset.root.item; }
  DataItem& framework() { return context.framework.root.item; }
  void TypeText(const std::string& utf8);  // replaces the item text box's value
  std::string BoxText() const;             // the item text box's value as UTF-8

  ScriptedDialogs dialogs;
  AppContext context;
  std::unique_ptr<XmlEditorDialogClass> editor;

  // Items of the standard trees.
  DataItem* overview = nullptr;  // dataset: Overview > Purpose, Scope
  DataItem* purpose = nullptr;
  DataItem* scope = nullptr;
  DataItem* requirements = nullptr;  // Requirements > Requirement (TBD_Requirement)
  DataItem* requirement = nullptr;
  DataItem* tests = nullptr;  // Tests > Test case
  DataItem* test_case = nullptr;
};

}  // namespace rurirud::testing
