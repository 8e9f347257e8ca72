// Search from the current position over texts, hints and titles, find again
// inside one long text, the document filter, the search dialog, and back and
// next between the items of one document.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "editor/rules/text_units_logic.h"
#include "editor/search_box.h"
#include "tests/editor/editor_fixture.h"

namespace rurirud::testing {
namespace {

// Drives the editor's search and its back and next moves on a real dialog and checks where they
// land. A search test selects a starting item, puts the text and switches into search_settings(),
// calls FindAgain() and compares the tree selection, the current entry and the selection in the
// text box. std::string::find() gives byte offsets while the text box counts characters, so
// expected positions go through Chars(), which counts the decoded characters before a match. The
// editor keeps settings and position between calls, so the order of steps inside a test matters.
long Chars(const std::string& utf8) { return static_cast<long>(DecodeStoredText(utf8).size()); }

class EditorSearch : public EditorFixture {
 protected:
  // The texts are in place before Open() and their positions matter: the three spellings of alpha
  // in scope begin at characters 6, 26 and 44, and in "An alpha test." the word covers 3 to 8.
  // Changing a word here shifts fixed numbers used below.
  void SetUp() override {
    BuildStandardTrees();
    scope->text = kScopeText;
    test_case->text = "An alpha test.";
    requirement->hint = "Write the REQUIREMENT here";
    Open();
  }
  // Three things have to agree: the entry selected in the tree, the editor's own current entry and
  // the selection in the text box. a and b start at -1, which no test expects, so a selection that
  // was not read cannot pass for 0.
  void ExpectShownWithSelection(DataItem* item, long from, long to) {
    EXPECT_EQ(editor->tree()->GetSelection(), Entry(item)) << item->title;
    EXPECT_EQ(editor->current_entry(), Entry(item));
    long a = -1;
    long b = -1;
    editor->item_text()->GetSelection(&a, &b);
    EXPECT_EQ(a, from) << item->title;
    EXPECT_EQ(b, to) << item->title;
  }
  // Skips the dialog and writes straight to the settings. The text stays there, so a plain
  // FindAgain() afterwards goes on with the same search.
  void Search(const std::string& text) {
    editor->search_settings().text = text;
    editor->FindAgain();
  }
  static constexpr const char* kScopeText = "First Alpha here.\nSecond «ALPHA» there,\nünï alpha end.";
};

TEST_F(EditorSearch, FindsTextInAnyLetterCaseAndMovesWithinOneLongText) {
  Select(purpose);
  ::testing::internal::CaptureStdout();
  Search("ALPHA");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string text = kScopeText;
  const long first = Chars(text.substr(0, text.find("Alpha")));
  ExpectShownWithSelection(scope, first, first + 5);
  EXPECT_EQ(editor->search_settings().text, "alpha");  // kept in lower case from now on
  EXPECT_NE(printed.find("------------------------------------\nFindAgainButton (2):  desire " + std::to_string(first) +
                         " " + std::to_string(first + 5) + "\n"),
            std::string::npos);
  EXPECT_NE(
      printed.find("FindAgainButton (2):  actual " + std::to_string(first) + " " + std::to_string(first + 5) + "\n"),
      std::string::npos);
  // Find again stays in the same text from match to match.
  const long second = Chars(text.substr(0, text.find("ALPHA")));
  editor->FindAgain();
  ExpectShownWithSelection(scope, second, second + 5);
  // find() is case-sensitive and so reaches the third line. The prefix is 48 bytes but 44
  // characters, because «, », ü and ï take two bytes apiece; the selection has to be 44 to 49.
  const long third = Chars(text.substr(0, text.find("alpha")));
  editor->FindAgain();
  ExpectShownWithSelection(scope, third, third + 5);
  // Then on to the next item that has it.
  editor->FindAgain();
  ExpectShownWithSelection(test_case, 3, 8);
  // Nothing after the last hit: no wrap-around, nothing changes.
  editor->FindAgain();
  ExpectShownWithSelection(test_case, 3, 8);
}

TEST_F(EditorSearch, TextTypedInTheShownItemIsSearchedAndKept) {
  Select(purpose);
  TypeText("ä\nline with needle");
  // The search runs forward from the caret, so the caret goes back to a place before the needle.
  editor->item_text()->SetSelection(0, 0);
  Search("NEEDLE");
  long a = -1;
  long b = -1;
  editor->item_text()->GetSelection(&a, &b);
  // Character 12, although the needle is at byte 13, because ä takes two bytes. The text is not
  // committed yet, so the hit comes from the box and not from purpose->text.
  EXPECT_EQ(a, Chars("ä\nline with "));
  EXPECT_EQ(b, a + 6);
  // A hit elsewhere commits what was typed.
  Search("alpha");
  EXPECT_EQ(purpose->text, "ä\nline with needle");
}

TEST_F(EditorSearch, HitsInHintsAndTitlesSelectTheStart) {
  Select(purpose);
  editor->search_settings().descriptive_text = false;
  editor->search_settings().hints = true;
  Search("requirement HERE");
  ExpectShownWithSelection(requirement, 0, 0);
  // One switch is on at a time, so a hit can come from that field alone. The title search goes on
  // from requirement to test_case, which lies after it.
  editor->search_settings().hints = false;
  editor->search_settings().titles = true;
  Search("TEST CASE");
  ExpectShownWithSelection(test_case, 0, 0);
}

TEST_F(EditorSearch, DocumentFilterDecidesWhichItemsAreSearched) {
  Select(purpose);
  SearchSettings& settings = editor->search_settings();
  settings.all_documents = false;  // and no document chosen: nothing ever passes
  Search("alpha");
  ExpectShownWithSelection(purpose, 0, 0);
  settings.documents[10] = true;  // SVCP: only the test case
  Search("alpha");
  // scope holds alpha three times but is not in document 10, so it is passed over.
  ExpectShownWithSelection(test_case, 3, 8);
}

TEST_F(EditorSearch, SearchStartedOnTheLastItemFindsNothingEarlier) {
  Select(test_case);
  // Character 14 is the end of "An alpha test.", past the match at 3 to 8. The search must return
  // neither to that match nor to the ones in scope, and Find again is enabled even though nothing
  // was found.
  editor->item_text()->SetSelection(14, 14);
  Search("alpha");
  EXPECT_EQ(editor->current_entry(), Entry(test_case));
  EXPECT_TRUE(editor->find_again_button()->IsEnabled());
}

TEST_F(EditorSearch, DialogShowsAndWritesTheSettings) {
  Select(purpose);
  editor->search_settings().text = "kept";
  editor->search_settings().documents[3] = true;
  {
    SearchBoxClass box(*editor);
    EXPECT_EQ(box.GetTitle(), "Define search parameters");
    EXPECT_EQ(box.text_box()->GetValue(), "kept");
    EXPECT_TRUE(box.descriptive_box()->GetValue());
    EXPECT_FALSE(box.titles_box()->GetValue());
    EXPECT_TRUE(box.all_docs_box()->GetValue());
    EXPECT_EQ(box.document_box(9)->GetLabel(), "SDD");
    EXPECT_TRUE(box.document_box(3)->GetValue());
    // While all documents are searched the single boxes are locked, but a choice made earlier
    // still shows. Clearing the box for all documents below unlocks them.
    EXPECT_FALSE(box.document_box(3)->IsEnabled());
    box.Show();
    SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/search-dialog.png");
    // OnCheck() gets the id and the new state directly, and the settings follow at once, without
    // the Search button.
    box.OnCheck(SearchBoxClass::kIdAllDocs, false);
    EXPECT_FALSE(editor->search_settings().all_documents);
    EXPECT_TRUE(box.document_box(3)->IsEnabled());
    // Document ids run on from kIdFirstDocument, so the offset 5 is also the index into
    // settings.documents.
    box.OnCheck(SearchBoxClass::kIdFirstDocument + 5, true);
    EXPECT_TRUE(editor->search_settings().documents[5]);
    box.OnCheck(SearchBoxClass::kIdTitles, true);
    box.OnCheck(SearchBoxClass::kIdHints, true);
    box.OnCheck(SearchBoxClass::kIdDescriptive, false);
    EXPECT_TRUE(editor->search_settings().titles);
    EXPECT_TRUE(editor->search_settings().hints);
    EXPECT_FALSE(editor->search_settings().descriptive_text);
    EXPECT_EQ(box.text_box()->GetFont().GetWeight(), wxNORMAL_FONT->GetWeight());
    EXPECT_EQ(box.titles_box()->GetFont().GetPointSize(), 12);
    EXPECT_EQ(box.titles_box()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  }
  SearchBoxClass again(*editor);  // the settings outlive the dialog
  EXPECT_FALSE(again.all_docs_box()->GetValue());
  EXPECT_TRUE(again.document_box(5)->GetValue());
  EXPECT_TRUE(again.titles_box()->GetValue());
}

// The search button's whole road: the modal dialog, Search or Cancel inside it.
TEST_F(EditorSearch, SearchButtonEnablesFindAgainOnlyAfterSearch) {
  Select(purpose);
  // OpenSearch() does not return while the modal dialog is up, so the answer is queued with
  // CallAfter() first and runs inside the dialog's own event loop. search and text are captured by
  // value because the inner lambda runs later.
  auto press = [this](bool search, const std::string& text) {
    editor->CallAfter([search, text]() {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* box = dynamic_cast<SearchBoxClass*>(w);
        if (box == nullptr || !box->IsModal()) continue;
        box->text_box()->SetValue(wxString::FromUTF8(text.c_str()));
        if (search)
          box->PressSearch();
        else
          box->PressCancel();
      }
    });
    editor->OpenSearch();
  };
  press(false, "alpha");
  EXPECT_FALSE(editor->find_again_button()->IsEnabled());
  EXPECT_EQ(editor->search_settings().text, "");
  // scope contains alpha, so a search started by Cancel would have moved away from purpose.
  EXPECT_EQ(editor->current_entry(), Entry(purpose));
  press(true, "no such text anywhere");
  EXPECT_TRUE(editor->find_again_button()->IsEnabled());
  EXPECT_EQ(editor->current_entry(), Entry(purpose));
  press(true, "«ALPHA»");
  const std::string text = kScopeText;
  const long at = Chars(text.substr(0, text.find("«")));
  // The guillemets belong to the match: it covers 7 characters, 25 to 32, although the pattern is
  // 9 bytes long.
  ExpectShownWithSelection(scope, at, at + 7);
}

class EditorSearchNavigation : public EditorFixture {
 protected:
  void SetUp() override {
    BuildStandardTrees();
    // PSAC: Overview, Purpose, and the test case; SRD: the requirement.
    test_case->documents[0] = 1;
    Open();
  }
  // wxChoice::SetSelection() sends no event, so the moves have to read the choice when they are
  // called.
  void Choose(int document) { editor->navigation_choice()->SetSelection(document); }
};

TEST_F(EditorSearchNavigation, NextVisitsSubItemsBeforeLaterItems) {
  Choose(0);
  Select(overview);
  editor->GoToNextOfDocument();
  EXPECT_EQ(editor->current_entry(), Entry(purpose));
  // scope and the requirement lie between purpose and test_case but are not in document 0, so this
  // step passes over them.
  editor->GoToNextOfDocument();
  EXPECT_EQ(editor->current_entry(), Entry(test_case));
  EXPECT_TRUE(editor->tree()->IsExpanded(Entry(tests)));
  editor->GoToNextOfDocument();  // no wrap-around
  EXPECT_EQ(editor->current_entry(), Entry(test_case));
}

TEST_F(EditorSearchNavigation, BackCanLandOnTheSectionItself) {
  Choose(0);
  Select(purpose);
  editor->GoToPreviousOfDocument();
  EXPECT_EQ(editor->current_entry(), Entry(overview));
  editor->GoToPreviousOfDocument();  // nothing before it
  EXPECT_EQ(editor->current_entry(), Entry(overview));
  Select(test_case);
  editor->GoToPreviousOfDocument();
  EXPECT_EQ(editor->current_entry(), Entry(purpose));
}

TEST_F(EditorSearchNavigation, MovingCommitsTheItemLeftBehind) {
  Choose(8);  // SRD
  Select(scope);
  TypeText("typed before moving");
  editor->GoToNextOfDocument();
  EXPECT_EQ(editor->current_entry(), Entry(requirement));
  EXPECT_EQ(scope->text, "typed before moving");
  // The box shows the new item by now, so the commit must have read the typed text before the load
  // replaced it.
  EXPECT_EQ(BoxText(), requirement->text);
}

}  // namespace
}  // namespace rurirud::testing
