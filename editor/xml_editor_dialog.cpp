// Construction and layout of the editor dialog, and the dispatch of its events.
#include "editor/xml_editor_dialog.h"

#include <cstdlib>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/editor_images.h"
#include "editor/rules/item_rules_logic.h"
#include "editor/steady_controls.h"

namespace rurirud {

// Buttons, check boxes and radio buttons are caught under wxID_ANY, so one handler per kind tells
// the controls apart by id. A new button needs an id and a case in OnButton, but no entry here.
wxBEGIN_EVENT_TABLE(XmlEditorDialogClass, wxDialog)
  EVT_TREE_SEL_CHANGED(XmlEditorDialogClass::kIdTree, XmlEditorDialogClass::OnTreeSelection)
  EVT_TREE_END_LABEL_EDIT(XmlEditorDialogClass::kIdTree, XmlEditorDialogClass::OnTreeEndLabelEdit)
  EVT_BUTTON(wxID_ANY, XmlEditorDialogClass::OnButton)
  EVT_CHECKBOX(wxID_ANY, XmlEditorDialogClass::OnItemCheck)
  EVT_RADIOBUTTON(wxID_ANY, XmlEditorDialogClass::OnRadio)
  EVT_CLOSE(XmlEditorDialogClass::OnClose)
wxEND_EVENT_TABLE()

namespace {

// The first two strings are window names, the other two the tool tips of the same pair of check
// boxes.
struct DocumentRow {
  const char* item_name;
  const char* section_name;
  const char* item_tip;
  const char* section_tip;
};

// The rows must stand in the order of kDocumentKinds, because one index picks the row, the
// document code and the control ids. A missing row would still compile and leave null pointers
// behind.
const DocumentRow kDocumentRows[kDocumentCount] = {
    {"PsacCheck", "PsacSection",
     "This indicates that the data item is relevant to the Plan for Software Aspects of Certification document.",
     "This indicates that the section's contents are relevant to the Plan for Software Aspects of Certification "
     "document."},
    {"SdpCheck", "SdpSection",
     "This indicates that the data item is relevant to the Software Development Plan document.",
     "This indicates that the section's contents are relevant to the Software Development Plan document."},
    {"SvpCheck", "SvpSection",
     "This indicates that the data item is relevant to the Software Verification Plan document.",
     "This indicates that the section's contents are relevant to the Software Verification Plan document."},
    {"ScmpCheck", "ScmpSection",
     "This indicates that the data item is relevant to the Software Configuration Management Plan document.",
     "This indicates that the section's contents are relevant to the Software Configuration Management Plan "
     "document."},
    {"SqapCheck", "SqapSection",
     "This indicates that the data item is relevant to the Software Quality Assurance Plan document.",
     "This indicates that the section's contents are relevant to the Software Quality Assurance Plan document."},
    {"SrsCheck", "SrsSection",
     "This indicates that the data item is relevant to the Software Requirements Standards document.",
     "This indicates that the section's contents are relevant to the Software Requirements Standards document."},
    {"SdsCheck", "SdsSection",
     "This indicates that the data item is relevant to the Software Design Standards document.",
     "This indicates that the section's contents are relevant to the Software Design Standards document."},
    {"ScsCheck", "ScsSection", "This indicates that the data item is relevant to the Software Code Standards document.",
     "This indicates that the section's contents are relevant to the Software Code Standards document."},
    {"SrdCheck", "SrdSection",
     "This indicates that the data item is relevant to the Software Requirements Data document.",
     "This indicates that the section's contents are relevant to the Software Requirements Data document."},
    {"DdCheck", "DdSection", "This indicates that the data item is relevant to the Design Description document.",
     "This indicates that the section's contents are is relevant to the Design Description document."},
    {"SvcpCheck", "SvcpSection",
     "This indicates that the data item is relevant to the Sofware Verification Cases and Procedures document",
     "This indicates that the section's contents are relevant to the Sofware Verification Cases and Procedures "
     "document"},
    {"SeciCheck", "SeciSection",
     "This indicates that the data item is relevant to the Software Life Cycle Environment Configuration Index "
     "document",
     "This indicates that the section's contents are relevant to the Software Life Cycle Environment "
     "Configuration Index document"},
    {"SciCheck", "SciSection",
     "This indicates that the data item is relevant to the Software Configuration Index document.",
     "This indicates that the section's contents are relevant to the Software Configuration Index document."},
    {"SasCheck", "SasSection",
     "This indicates that the data item is relevant to the Software Accomplishments Summary document.",
     "This indicates that the section's contents are relevant to the Software Accomplishments Summary document."},
};

// The position in this array is the level index used for the buttons; the letter is both the
// column heading and the end of the button's window name.
const char* const kLevelNames[kLevelCount] = {"A", "B", "C", "D", "E"};

const char kHintTip[] =
    "This box displays a hint about what you're supposed to do with the highlighted documentation item.  If you "
    "want to tweak the hint, exit from the editor, activate hint-editing from main-menu Options, and then re-enter "
    "the editor.  The modified hints will appear only in this project.";

// Decodes the literal as UTF-8 whatever the locale of the process is.
wxString U(const char* text) { return wxString::FromUTF8(text); }

wxBitmapButton* ImageButton(wxWindow* parent, int id, EditorImage image, const char* tip, const char* name = "button") {
  // Flat buttons, as in a tool bar: the rows of tool and markup buttons
  // then fit their columns at the default editor size.
  auto* button = new wxBitmapButton(parent, id, EditorBitmap(image), wxDefaultPosition, wxDefaultSize,
                                    wxBORDER_NONE | wxBU_EXACTFIT, wxDefaultValidator, name);
  // A null tip leaves the button without one, as the build button is created.
  if (tip != nullptr) button->SetToolTip(U(tip));
  return button;
}

wxFont SizedFont(int size, wxFontFamily family) {
  // A size of 0 asks for bold at the toolkit's normal size rather than an
  // unreadable zero-point font.
  int points = std::abs(size);
  if (points == 0) points = wxNORMAL_FONT->GetPointSize();
  // The sign of the setting chooses the weight: 12 gives 12 points bold, -12 gives 12 points in
  // normal weight.
  return wxFont(wxFontInfo(points).Family(family).Bold(size >= 0));
}

// `i` is not checked; it must lie in 0 to kDocumentCount - 1.
const char* DocumentCode(bool do254, int i) {
  return do254 ? kDocumentKinds[i].do254_code : kDocumentKinds[i].do178b_code;
}

}  // namespace

// BuildLayout must come before AdaptToSettings, which fills and relabels the controls it creates.
// The dialog has no dataset yet after construction; SetRoots hands it over.
XmlEditorDialogClass::XmlEditorDialogClass(wxWindow* parent, const wxString& title, const wxSize& size, long style,
                                           AppContext& context)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, style),
      context_(context),
      dialogs_(context.dialogs),
      framework_editing_(context.framework_editing),
      edited_colour_(kEditedColour.red, kEditedColour.green, kEditedColour.blue) {
  // Only the close box ends the editor, so that it always commits first.
  SetEscapeId(wxID_NONE);
  // One bitmap for each of the values 0, 1 and 2 that the applicability cycles run through.
  for (unsigned v = 0; v < 3; ++v) {
    objective_bitmaps_[v] = ObjectiveBitmap(v);
    category_bitmaps_[v] = ControlCategoryBitmap(v);
  }
  BuildLayout();
  AdaptToSettings();
  // The table lies beside the template; a framework without one shows hints only.
  std::string error;
  const AppSettings& settings = context.settings;
  if (!LoadObjectiveTable(ObjectiveTablePathFor(settings.program_directory + "/" + settings.template_file_name),
                          objectives_, error)) {
    // A failed load is not reported; the empty table replaces whatever the load may have left in
    // objectives_.
    objectives_ = ObjectiveTable{};
  }
}

XmlEditorDialogClass::~XmlEditorDialogClass() {
  ForgetTreeEntries();
  // Empty the tree while this object is whole, so that no event of the
  // tree's own destruction reaches a handler here.
  deleting_ = true;
  // The base class destroys the child windows only after this body, when the members of this class
  // are already gone.
  tree_->DeleteAllItems();
}

// Only stores the roots and does not fill the tree. The trace keeps a reference to the dataset
// root, so a new root needs a new trace; creating one is cheap, since its graph is built at the
// first note.
void XmlEditorDialogClass::SetRoots(DataItem* dataset_root, const DataItem* template_root) {
  dataset_root_ = dataset_root;
  template_root_ = template_root;
  trace_ = dataset_root != nullptr ? std::make_unique<EditorTrace>(*dataset_root) : nullptr;
}

// Creates the controls as children of the dialog, which then owns them, and nests the sizers: tool
// row and tree on the left, text, documents and levels on the right, the hint box below both. The
// order of creation is also the order in which Tab moves through the controls. What depends on the
// settings is left to AdaptToSettings.
void XmlEditorDialogClass::BuildLayout() {
  const wxFont serif10(wxFontInfo(10).Family(wxFONTFAMILY_ROMAN));
  const wxFont sans10(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
  const wxFont sans10_italic(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Italic());

  // Left column: the tool row over the item tree.
  auto* tools = new wxBoxSizer(wxHORIZONTAL);
  // The custom-item button further down bears the same window name "Add", so a name does not
  // identify a button; the id does.
  add_template_ = ImageButton(this, kIdAddTemplate, EditorImage::AddItem,
                              "Add a new item from the project template at the same outline level as the currently "
                              "selected item.",
                              "Add");
  add_sub_template_ =
      ImageButton(this, kIdAddSubTemplate, EditorImage::AddSubItem,
                  "Add a new sub-item from the project template to the currently selected item.", "AddSub");
  delete_ = ImageButton(this, kIdDelete, EditorImage::Delete,
                        "Delete the currently selected line, and its sub-items (if any).", "Del");
  save_ = ImageButton(this, kIdSave, EditorImage::Save, "Save the dataset, and continue editing.");
  build_ = ImageButton(this, kIdBuild, EditorImage::Build, nullptr);
  search_button_ = ImageButton(this, kIdSearch, EditorImage::Search, "Search the dataset.");
  find_again_ = ImageButton(this, kIdFindAgain, EditorImage::FindAgain,
                            "Continue searching the dataset, using the same search parameters.");
  back_ = ImageButton(this, kIdBack, EditorImage::Back, "Move backward to item of the selected document type.");
  // Stays empty here, because the document codes depend on the DO-254 setting.
  navigation_ = new wxChoice(this, kIdNavigation, wxDefaultPosition, wxSize(100, -1));
  navigation_->SetFont(serif10);
  navigation_->SetToolTip(U("Choose a document type for rapid navigation."));
  next_ = ImageButton(this, kIdNext, EditorImage::Next, "Move to next item of the selected doc type.");
  add_custom_ = ImageButton(this, kIdAddCustom, EditorImage::AddCustomItem,
                            "Add a new custom item at the same outline level as the currently selected item.", "Add");
  add_sub_custom_ = ImageButton(this, kIdAddSubCustom, EditorImage::AddCustomSubItem,
                                "Add a new custom sub-item to the currently selected item.", "AddSub");
  // The order of this list is the order of the buttons from left to right.
  for (wxWindow* w : std::vector<wxWindow*>{add_template_, add_sub_template_, delete_, save_, build_, search_button_,
                                            find_again_, back_, navigation_, next_, add_custom_, add_sub_custom_})
    tools->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);
  // AdaptToSettings does not enable these, unlike the table, list and graphic buttons; they are
  // still disabled when the constructor returns.
  for (wxWindow* w :
       std::vector<wxWindow*>{add_template_, add_sub_template_, delete_, find_again_, add_custom_, add_sub_custom_})
    w->Disable();

  // wxTR_EDIT_LABELS lets the author rename an item in place, which ends in OnTreeEndLabelEdit.
  // wxTR_SINGLE is needed because CloseEditor asks for the one selected entry with GetSelection.
  tree_ = new wxTreeCtrl(this, kIdTree, wxDefaultPosition, wxSize(220, 320),
                         wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_SUNKEN, wxDefaultValidator,
                         "ItemTree");
  tree_->SetMinSize(wxSize(220, 320));
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(tools, 0, wxBOTTOM, 2);
  // The tree takes all the spare height of the column; the tool row keeps its own.
  left->Add(tree_, 1, wxEXPAND);

  // Editing column: the markup row over the item text.
  auto* markup_row = new wxBoxSizer(wxHORIZONTAL);
  // The tags are put in by FillMarkupChoice, once from AdaptToSettings and again whenever the
  // author switches between novice and expert.
  markup_choice_ = new wxChoice(this, kIdMarkupChoice, wxDefaultPosition, wxSize(130, -1));
  markup_choice_->SetFont(sans10);
  markup_choice_->SetToolTip(
      U("Here you can select from among various common \"inline\" markup options.  The markup will be applied to "
        "the selected text only when you hit the Markup button."));
  // Buttons that need no change after this function are held in local pointers only; the dialog
  // still owns them.
  auto* markup = ImageButton(this, kIdMarkup, EditorImage::Markup,
                             "This is used to add markup, such as emphasis, to selected text.  The particular markup "
                             "used is determined by the selection to the left of this button.");
  // wxRB_GROUP opens a new group and the next radio button joins it, so expert_ must be created
  // directly after novice_ for the two to exclude each other.
  novice_ = new wxRadioButton(this, kIdNovice, U("Novice"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  novice_->SetFont(serif10);
  novice_->SetToolTip(
      U("If checked, only the most common markup tags will appear in the selection box.  But you can still use other "
        "DocBook 3.1 tags within the text, if you want to type them directly."));
  expert_ = new wxRadioButton(this, kIdExpert, U("Expert"));
  expert_->SetFont(serif10);
  expert_->SetToolTip(
      U("If this is checked, then a large number of DocBook 3.1 inline markup tags will appear in the selection box."));
  novice_->SetValue(true);
  // The toolkit measures a radio button before its font changes; a little
  // room keeps the first layout from squeezing the serif labels.
  for (wxRadioButton* radio : {novice_, expert_}) radio->SetMinSize(radio->GetBestSize() + wxSize(4, 0));
  auto* emphasize = ImageButton(this, kIdEmphasize, EditorImage::Emphasis, "Mark as emphasized.", "EmphasizeButton");
  auto* command = ImageButton(this, kIdCommand, EditorImage::Command, "Mark as \"Command\"", "CommandButton");
  auto* coding = ImageButton(this, kIdCoding, EditorImage::Coding, "Mark as (inline) code -- i.e., as a \"Function\".",
                             "CodingButton");
  auto* listing = ImageButton(this, kIdListing, EditorImage::Listing, "Mark as a program listing.", "ListingButton");
  auto* docbook = ImageButton(this, kIdDocBook, EditorImage::DocBook,
                              "Mark as DocBook tags which will be passed through directly when documents are created.",
                              "DocBookButton");
  auto* trace = ImageButton(this, kIdTrace, EditorImage::Trace,
                            "Add additional traceability info.  This really only works in three places:  Adding a "
                            "system requirement to a high-level software requirement; or adding software a low-level "
                            "requirement or a test case.",
                            "TraceButton");
  table_ = ImageButton(this, kIdTable, EditorImage::Table, "Insert the table into the text.");
  list_ = ImageButton(this, kIdList, EditorImage::List, "Insert a list into the text.");
  graphic_ = ImageButton(this, kIdGraphic, EditorImage::Graphic, "Insert a graphic.");
  auto* link = ImageButton(this, kIdHyperlink, EditorImage::Hyperlink, "Insert a hyperlink.");
  auto* footnote = ImageButton(this, kIdFootnote, EditorImage::Footnote, "Insert a footnote.");
  auto* dash = ImageButton(this, kIdLongDash, EditorImage::LongDash, "Insert a long dash (m-dash)..");
  // These three wait for AdaptToSettings to enable them.
  table_->Disable();
  list_->Disable();
  graphic_->Disable();
  for (wxWindow* w : std::vector<wxWindow*>{markup_choice_, markup, novice_, expert_, emphasize, command, coding,
                                            listing, docbook, trace, table_, list_, graphic_, link, footnote, dash})
    markup_row->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 3);

  // wxTE_PROCESS_TAB hands the Tab key to the text box, where it would otherwise move the focus to
  // the next control.
  item_text_ = new wxTextCtrl(this, kIdItemText, wxEmptyString, wxDefaultPosition, wxSize(330, 270),
                              wxTE_MULTILINE | wxTE_PROCESS_TAB, wxDefaultValidator, "ItemText");
  item_text_->SetMinSize(wxSize(330, 270));
  // Both colours are set, so that the text stays readable under a theme with a dark background or
  // light text.
  item_text_->SetForegroundColour(*wxBLACK);
  item_text_->SetBackgroundColour(*wxWHITE);
  auto* editing = new wxBoxSizer(wxVERTICAL);
  editing->Add(markup_row, 0, wxBOTTOM, 2);
  editing->Add(item_text_, 1, wxEXPAND);

  // Documents panel: item and section check boxes side by side.
  auto* documents = new wxBoxSizer(wxVERTICAL);
  documents->Add(new wxStaticText(this, wxID_ANY, U("Documents")), 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 2);
  auto* item_column = new wxBoxSizer(wxVERTICAL);
  auto* section_column = new wxBoxSizer(wxVERTICAL);
  auto* item_head = new wxStaticText(this, wxID_ANY, U("(Item)"));
  item_head->SetFont(sans10_italic);
  auto* section_head = new wxStaticText(this, wxID_ANY, U("(Section)"));
  section_head->SetFont(sans10_italic);
  item_column->Add(item_head, 0, wxBOTTOM, 2);
  section_column->Add(section_head, 0, wxBOTTOM, 2);
  for (int i = 0; i < kDocumentCount; ++i) {
    // The ids run on from kIdFirstItemCheck by document index, and OnItemCheck subtracts that base
    // again. "WWWW" only holds the place until AdaptToSettings writes the document code.
    item_checks_[i] = new wxCheckBox(this, kIdFirstItemCheck + i, U("WWWW"), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, kDocumentRows[i].item_name);
    item_checks_[i]->SetToolTip(U(kDocumentRows[i].item_tip));
    item_checks_[i]->Disable();
    section_checks_[i] = new wxCheckBox(this, kIdFirstSectionCheck + i, U("WWWW"), wxDefaultPosition, wxDefaultSize, 0,
                                        wxDefaultValidator, kDocumentRows[i].section_name);
    section_checks_[i]->SetToolTip(U(kDocumentRows[i].section_tip));
    // The section boxes are not enabled in AdaptToSettings either: they show a state and are not
    // there to be clicked.
    section_checks_[i]->Disable();
    item_column->Add(item_checks_[i], 0, wxBOTTOM, 1);
    section_column->Add(section_checks_[i], 0, wxBOTTOM, 1);
  }
  auto* check_columns = new wxBoxSizer(wxHORIZONTAL);
  check_columns->Add(item_column, 0, wxRIGHT, 6);
  check_columns->Add(section_column, 0);
  documents->Add(check_columns, 0);

  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  upper->Add(editing, 1, wxEXPAND | wxRIGHT, 6);
  upper->Add(documents, 0, wxEXPAND);

  // Applicability and control category by level.
  auto* levels = new wxBoxSizer(wxHORIZONTAL);
  // Builds one group: a title above a grid with a column for each level. `buttons` receives the
  // new buttons. The last two arguments are optional and receive the labels, for a caller that has
  // to hide the group later.
  auto level_group = [&](const char* title, const char* tip, std::array<wxBitmapButton*, kLevelCount>& buttons,
                         int first_id, const char* prefix, wxStaticText** title_label,
                         std::array<wxStaticText*, kLevelCount>* level_labels) {
    auto* group = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(this, wxID_ANY, U(title));
    label->SetFont(sans10);
    label->SetToolTip(U(tip));
    group->Add(label, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 2);
    // The grid is filled row by row, so all the level letters must be added before the first
    // button.
    auto* grid = new wxFlexGridSizer(2, kLevelCount, 0, 4);
    for (int l = 0; l < kLevelCount; ++l) {
      auto* level = new wxStaticText(this, wxID_ANY, U(kLevelNames[l]));
      if (level_labels != nullptr) (*level_labels)[l] = level;
      grid->Add(level, 0, wxALIGN_CENTER_HORIZONTAL);
    }
    for (int l = 0; l < kLevelCount; ++l) {
      // For example "BitmapSat" and level A give the window name "BitmapSatA".
      const std::string name = std::string(prefix) + kLevelNames[l];
      // The id is the first one of the group plus the level index, which OnButton turns back into
      // the level. The blank image is only a start value.
      buttons[l] =
          new wxBitmapButton(this, first_id + l, EditorBitmap(EditorImage::ApplicabilityBlank), wxDefaultPosition,
                             wxDefaultSize, wxBU_AUTODRAW | wxBU_EXACTFIT, wxDefaultValidator, name);
      buttons[l]->Disable();
      grid->Add(buttons[l], 0, wxALIGN_CENTER_HORIZONTAL);
    }
    group->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);
    if (title_label != nullptr) *title_label = label;
    return group;
  };
  // The labels of this group are kept because DO-254 mode hides it as a whole. The control
  // category group below is shown in both modes and passes null pointers instead.
  levels->Add(
      level_group("Applicability by level",
                  "This \"applicability\" specification is merely FYI, and never needs your editing (unless "
                  "it's buggy).  Refer to DO-178B Tables A-1 through A10.",
                  objective_buttons_, kIdFirstObjective, "BitmapSat", &applicability_label_, &objective_level_labels_),
      0, wxALIGN_BOTTOM);
  for (int l = 0; l < kLevelCount; ++l)
    objective_buttons_[l]->SetToolTip(
        U("Indicates how the objective needs to be satisfied:  blank is at \"applicant's discretion\", an open circle "
          "is \"yes\", and a solid circle is \"yes, with independence\"."));
  level_separator_ = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 20), wxLI_VERTICAL);
  levels->Add(level_separator_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 12);
  levels->Add(level_group("Control Category by level",
                          "This \"CC\" specification is merely FYI, and never needs your editing (unless it's buggy).  "
                          "Refer to DO-178B Tables A-1 through A-10.",
                          category_buttons_, kIdFirstCategory, "Cc", nullptr, nullptr),
              0, wxALIGN_BOTTOM);
  for (int l = 0; l < kLevelCount; ++l)
    category_buttons_[l]->SetToolTip(
        U("This indicates the Control Category:  blank is \"none\", a circled '1' is \"CC1\", and a circled '2' is "
          "\"CC2\"."));

  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(upper, 1, wxEXPAND | wxBOTTOM, 4);
  right->Add(levels, 0, wxALIGN_LEFT);

  auto* main_area = new wxBoxSizer(wxHORIZONTAL);
  // The widths are shared 1 to 2: of 900 pixels the tree column gets about 300, as long as the
  // minimum sizes allow it.
  main_area->Add(left, 1, wxEXPAND | wxRIGHT, 6);
  main_area->Add(right, 2, wxEXPAND);

  // Created read-only; AdaptToSettings makes it editable when the framework is being edited.
  hint_box_ = new wxTextCtrl(this, kIdHintBox, wxEmptyString, wxDefaultPosition, wxSize(-1, 80),
                             wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "HintBox");
  hint_box_->SetMinSize(wxSize(-1, 80));
  hint_box_->SetToolTip(U(kHintTip));

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(main_area, 5, wxEXPAND | wxALL, 4);
  top->Add(hint_box_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
  // The dialog takes over the whole sizer tree here. Its size is still the one given to the
  // constructor, since SetSizer does not fit the window to its contents.
  SetSizer(top);
  // Must come last, because it reaches only the controls that exist by now.
  ShowStatesAtOnce(*this);
}

// Puts the fresh controls into their first state for the current settings. It is written to run
// once: a second run would append the document codes again, and nothing here shows a control that
// an earlier run has hidden.
void XmlEditorDialogClass::AdaptToSettings() {
  const AppSettings& settings = context_.settings;
  const bool do254 = settings.do254_mode;
  shown_item_ = nullptr;
  changed_ = false;
  current_ = wxTreeItemId();
  table_->Enable();
  list_->Enable();
  graphic_->Enable();
  for (int i = 0; i < kDocumentCount; ++i) {
    // Both columns get the same code, in place of the text they were created with.
    item_checks_[i]->SetLabel(U(DocumentCode(do254, i)));
    section_checks_[i]->SetLabel(U(DocumentCode(do254, i)));
  }
  // DO-254 mode has no applicability by level on show. The controls are hidden, not destroyed, so
  // the loops below can still address every button.
  if (do254) {
    applicability_label_->Hide();
    for (int l = 0; l < kLevelCount; ++l) {
      objective_level_labels_[l]->Hide();
      objective_buttons_[l]->Hide();
    }
    level_separator_->Hide();
  }
  // The codes are appended in document order, so the selected position is the document index
  // itself.
  for (int i = 0; i < kDocumentCount; ++i) navigation_->Append(U(DocumentCode(do254, i)));
  // Starts on the first document, so that the back and next buttons have one to look for from the
  // beginning.
  navigation_->SetSelection(0);

  tree_->SetFont(SizedFont(settings.tree_font_size, wxFONTFAMILY_SWISS));
  item_text_->SetFont(SizedFont(settings.text_font_size, wxFONTFAMILY_TELETYPE));

  for (int i = 0; i < kDocumentCount; ++i) item_checks_[i]->Enable();
  for (int l = 0; l < kLevelCount; ++l) {
    // The levels can be clicked only while the framework is being edited; otherwise the buttons
    // just show their values.
    objective_buttons_[l]->Enable(framework_editing_);
    category_buttons_[l]->Enable(framework_editing_);
  }
  // The defaults are an empty text, all documents, and the descriptive text as the only field
  // compared.
  search_ = SearchSettings();
  hint_box_->SetEditable(framework_editing_);
  // The light grey background marks the hint as not editable.
  hint_box_->SetBackgroundColour(framework_editing_ ? *wxWHITE : wxColour(0xD3, 0xD3, 0xD3));
  // Called directly because setting a radio button from code sends no event, so OnRadio would not
  // fill the list.
  FillMarkupChoice(false);
  novice_->SetValue(true);
  // Labels, fonts and visibility have changed since the sizers were set up; without a new layout,
  // labels could be cut off and the hidden group would leave a gap.
  Layout();
}

// The two id ranges are tested first, since each covers a button per level; the remaining buttons
// have one id and one case each.
void XmlEditorDialogClass::OnButton(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id >= kIdFirstObjective && id < kIdFirstObjective + kLevelCount) {
    // The offset in the range is the level index: kIdFirstObjective + 2 stands for level C.
    CycleObjective(id - kIdFirstObjective);
    return;
  }
  if (id >= kIdFirstCategory && id < kIdFirstCategory + kLevelCount) {
    CycleControlCategory(id - kIdFirstCategory);
    return;
  }
  switch (id) {
    case kIdAddTemplate:
      // The argument tells the two ways of adding apart: false puts the new item at the level of
      // the selected one, true puts it below as a sub-item. AddCustom takes it in the same sense.
      AddFromTemplate(false);
      break;
    case kIdAddSubTemplate:
      AddFromTemplate(true);
      break;
    case kIdAddCustom:
      AddCustom(false);
      break;
    case kIdAddSubCustom:
      AddCustom(true);
      break;
    case kIdDelete:
      DeleteSelected();
      break;
    case kIdSave:
      SaveFromEditor();
      break;
    case kIdBuild:
      BuildFromEditor();
      break;
    case kIdSearch:
      OpenSearch();
      break;
    case kIdFindAgain:
      FindAgain();
      break;
    case kIdBack:
      GoToPreviousOfDocument();
      break;
    case kIdNext:
      GoToNextOfDocument();
      break;
    case kIdMarkup:
      // Only this kind uses the tag chosen in the list; the wrap kinds below need no choice.
      Wrap(WrapKind::Markup);
      break;
    case kIdEmphasize:
      Wrap(WrapKind::Emphasis);
      break;
    case kIdCommand:
      Wrap(WrapKind::Command);
      break;
    case kIdCoding:
      Wrap(WrapKind::Coding);
      break;
    case kIdListing:
      Wrap(WrapKind::Listing);
      break;
    case kIdDocBook:
      Wrap(WrapKind::DocBook);
      break;
    case kIdTrace:
      Wrap(WrapKind::Trace);
      break;
    case kIdTable:
      // Tables and lists are put together from the author's answers, while the kinds passed to
      // InsertFixed insert a fragment that is the same each time.
      RunTableWizard();
      break;
    case kIdList:
      RunListWizard();
      break;
    case kIdGraphic:
      InsertFixed(InsertKind::Graphic);
      break;
    case kIdHyperlink:
      InsertFixed(InsertKind::Hyperlink);
      break;
    case kIdFootnote:
      InsertFixed(InsertKind::Footnote);
      break;
    case kIdLongDash:
      InsertFixed(InsertKind::LongDash);
      break;
    default:
      // A button with an id unknown here is passed on, so that the base class can still handle it.
      event.Skip();
      break;
  }
}

void XmlEditorDialogClass::OnItemCheck(wxCommandEvent& event) {
  const int id = event.GetId();
  // Ids outside the range of the item boxes, those of the section boxes among them, are ignored.
  // An id of kIdFirstItemCheck + 3 toggles document 3.
  if (id >= kIdFirstItemCheck && id < kIdFirstItemCheck + kDocumentCount) ToggleDocument(id - kIdFirstItemCheck);
}

// The list is filled again on each switch: false asks for the novice tags, true for the expert
// ones.
void XmlEditorDialogClass::OnRadio(wxCommandEvent& event) {
  if (event.GetId() == kIdNovice)
    FillMarkupChoice(false);
  else if (event.GetId() == kIdExpert)
    FillMarkupChoice(true);
}

// The event is not skipped, so the toolkit's own close handling does not run and CloseEditor alone
// ends the dialog.
void XmlEditorDialogClass::OnClose(wxCloseEvent&) { CloseEditor(); }

void XmlEditorDialogClass::CloseEditor() {
  // The commit comes first, while the controls still hold the edits to the selected item; closing
  // without it would lose them.
  CommitItem(tree_->GetSelection());
  // EndModal may be called only on a dialog that runs modally. Otherwise the window is just
  // hidden, and the object lives on until its owner deletes it.
  if (IsModal())
    EndModal(0);
  else
    Hide();
}

}  // namespace rurirud
