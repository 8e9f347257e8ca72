// The modal dataset editor: the item tree on the left, the text, hint,
// document check boxes and applicability pictures of the current item on the
// right, with the tool, markup and insertion buttons. The rules it follows
// live in the *_logic files; this class keeps the controls in step with them.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "editor/rules/markup_logic.h"
#include "editor/rules/search_logic.h"
#include "editor/rules/trace_note_logic.h"
#include "objectives/objective_table.h"
#include "startup/app_context.h"

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticLine;
class wxTextCtrl;

namespace rurirud {

constexpr int kLevelCount = 5;  // assurance levels A to E

class XmlEditorDialogClass : public wxDialog {
 public:
  // Control identifiers (10000 and up).
  enum ControlId {
    kIdTree = 10000,
    kIdAddTemplate,
    kIdAddSubTemplate,
    kIdDelete,
    kIdSave,
    kIdBuild,
    kIdSearch,
    kIdFindAgain,
    kIdBack,
    kIdNavigation,
    kIdNext,
    kIdAddCustom,
    kIdAddSubCustom,
    kIdMarkupChoice,
    kIdMarkup,
    kIdNovice,
    kIdExpert,
    kIdEmphasize,
    kIdCommand,
    kIdCoding,
    kIdListing,
    kIdDocBook,
    kIdTrace,
    kIdTable,
    kIdList,
    kIdGraphic,
    kIdHyperlink,
    kIdFootnote,
    kIdLongDash,
    kIdItemText,
    kIdHintBox,
    kIdFirstItemCheck = 10100,  // + document index
    kIdFirstSectionCheck = 10120,
    kIdFirstObjective = 10140,  // + level (0 = A)
    kIdFirstCategory = 10150,
  };

  // Reads the mode, fonts and framework-editing state from `context`; the
  // dataset and the dialogs seam are used from it while the dialog lives.
  XmlEditorDialogClass(wxWindow* parent, const wxString& title, const wxSize& size, long style, AppContext& context);
  ~XmlEditorDialogClass() override;

  void SetRoots(DataItem* dataset_root, const DataItem* template_root);

  // Item tree and field editing.
  void FillTree();
  DataItem* FindItemByEntry(const wxTreeItemId& entry) const;
  void HandleSelection(const wxTreeItemId& event_entry);
  void ReloadSelection();  // sets the reload flag and runs the selection handling
  void CommitItem(const wxTreeItemId& entry);
  void ShowItem(DataItem* item);
  void ShowFlags(DataItem* item);
  void ToggleDocument(int index);  // after the check box changed
  void CycleObjective(int level);
  void CycleControlCategory(int level);

  // Adding and deleting.
  void AddFromTemplate(bool sub_item);
  void AddCustom(bool sub_item);
  void InsertAddedItem(DataItem* d, const wxTreeItemId& d_entry, DataItem* added, bool sub_item);
  void DeleteSelected();

  // Tool buttons and closing.
  void SaveFromEditor();
  void BuildFromEditor();
  void CloseEditor();

  // Markup and insertion.
  void FillMarkupChoice(bool expert);
  void Wrap(WrapKind kind);
  void InsertFixed(InsertKind kind);
  void RunListWizard();
  void RunTableWizard();

  // Search and navigation.
  void OpenSearch();
  void FindAgain();
  void GoToNextOfDocument();
  void GoToPreviousOfDocument();
  SearchSettings& search_settings() { return search_; }

  // Clears the tree entries stored in the dataset's items (the destructor
  // does this too); they mean nothing once the editor is gone.
  void ForgetTreeEntries();

  // Access for the search dialog and for tests.
  wxTreeCtrl* tree() const { return tree_; }
  wxTextCtrl* item_text() const { return item_text_; }
  wxTextCtrl* hint_box() const { return hint_box_; }
  wxCheckBox* item_check(int i) const { return item_checks_[i]; }
  wxCheckBox* section_check(int i) const { return section_checks_[i]; }
  wxBitmapButton* objective_button(int level) const { return objective_buttons_[level]; }
  wxBitmapButton* category_button(int level) const { return category_buttons_[level]; }
  wxWindow* add_template_button() const { return add_template_; }
  wxWindow* add_sub_template_button() const { return add_sub_template_; }
  wxWindow* add_custom_button() const { return add_custom_; }
  wxWindow* add_sub_custom_button() const { return add_sub_custom_; }
  wxWindow* delete_button() const { return delete_; }
  wxWindow* find_again_button() const { return find_again_; }
  wxChoice* navigation_choice() const { return navigation_; }
  wxChoice* markup_choice() const { return markup_choice_; }
  wxRadioButton* novice_button() const { return novice_; }
  wxRadioButton* expert_button() const { return expert_; }
  wxWindow* applicability_label() const { return applicability_label_; }
  wxWindow* table_button() const { return table_; }
  wxTreeItemId current_entry() const { return current_; }
  bool changed_flag() const { return changed_; }
  bool reload_flag() const { return reload_; }
  const AppContext& context() const { return context_; }

 private:
  void BuildLayout();
  void AdaptToSettings();
  wxTreeItemId AppendEntry(const wxTreeItemId& parent, DataItem& item);
  wxTreeItemId InsertEntryAfter(const wxTreeItemId& parent, const wxTreeItemId& previous, DataItem& item);
  void AddSubtreeEntries(DataItem& item);
  // Enabled states of the template add buttons and delete.
  struct ItemButtons {
    bool add_template;
    bool add_sub_template;
    bool delete_item;
  };
  ItemButtons ButtonsFor(DataItem& item) const;  // as showing the item, or adding it, sets them
  void SetItemButtons(const ItemButtons& buttons);
  void ColourChain(DataItem& item);
  void PutFields(DataItem* item);  // text and hint into the boxes, remembered as loaded
  void ApplyEdit(const TextEdit& edit);
  void SelectAndReload(DataItem& item);
  void InsertComposed(InsertKind kind, const std::string& fragment);
  bool TextSelected() const;

  void OnTreeSelection(wxTreeEvent& event);
  void OnTreeEndLabelEdit(wxTreeEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnItemCheck(wxCommandEvent& event);
  void OnRadio(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  AppContext& context_;
  Dialogs* dialogs_;
  bool framework_editing_;
  DataItem* dataset_root_ = nullptr;
  const DataItem* template_root_ = nullptr;
  // The framework's objective table, shown after the hint of each item that
  // serves objectives; empty when the framework has none beside it.
  ObjectiveTable objectives_;
  // The trace shown after the objectives of a traceable item; told of every
  // commit and of every added or deleted item.
  std::unique_ptr<EditorTrace> trace_;
  bool reload_ = false;
  bool changed_ = false;
  bool deleting_ = false;  // selection events while an entry is being removed are ignored
  wxTreeItemId current_;
  // The item whose text and hint the boxes hold, and what the boxes gave
  // back right after loading: a box still holding that is unchanged.
  DataItem* shown_item_ = nullptr;
  wxString loaded_text_;
  wxString loaded_hint_;
  SearchSettings search_;
  wxColour edited_colour_;
  std::array<wxBitmap, 3> objective_bitmaps_;  // by objective value
  std::array<wxBitmap, 3> category_bitmaps_;   // by control-category value
  // The values the applicability buttons show; a button is only given a new
  // picture when its value changes, which spares the toolkit a new layout.
  std::array<int, kLevelCount> objective_shown_{{-1, -1, -1, -1, -1}};
  std::array<int, kLevelCount> category_shown_{{-1, -1, -1, -1, -1}};
  void ShowObjective(int level, unsigned value);
  void ShowCategory(int level, unsigned value);

  wxTreeCtrl* tree_ = nullptr;
  wxTextCtrl* item_text_ = nullptr;
  wxTextCtrl* hint_box_ = nullptr;
  wxBitmapButton* add_template_ = nullptr;
  wxBitmapButton* add_sub_template_ = nullptr;
  wxBitmapButton* delete_ = nullptr;
  wxBitmapButton* save_ = nullptr;
  wxBitmapButton* build_ = nullptr;
  wxBitmapButton* search_button_ = nullptr;
  wxBitmapButton* find_again_ = nullptr;
  wxBitmapButton* back_ = nullptr;
  wxChoice* navigation_ = nullptr;
  wxBitmapButton* next_ = nullptr;
  wxBitmapButton* add_custom_ = nullptr;
  wxBitmapButton* add_sub_custom_ = nullptr;
  wxChoice* markup_choice_ = nullptr;
  wxRadioButton* novice_ = nullptr;
  wxRadioButton* expert_ = nullptr;
  wxBitmapButton* table_ = nullptr;
  wxBitmapButton* list_ = nullptr;
  wxBitmapButton* graphic_ = nullptr;
  std::array<wxCheckBox*, kDocumentCount> item_checks_{};
  std::array<wxCheckBox*, kDocumentCount> section_checks_{};
  std::array<wxBitmapButton*, kLevelCount> objective_buttons_{};
  std::array<wxBitmapButton*, kLevelCount> category_buttons_{};
  std::array<wxStaticText*, kLevelCount> objective_level_labels_{};
  wxStaticText* applicability_label_ = nullptr;
  wxStaticLine* level_separator_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};

// Builds the editor as the "Edit data" command shows it (title, style and
// size from the settings, tree filled, the tree's selection shown), without
// showing it. Returns nullptr, after the "Sorry!" message, when no dataset is
// loaded.
std::unique_ptr<XmlEditorDialogClass> BuildEditor(wxWindow* parent, AppContext& context);

}  // namespace rurirud
