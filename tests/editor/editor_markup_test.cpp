// The wrapping and insertion buttons on the real text box, with texts that
// hold line breaks and non-ASCII characters, so that the text box's counting
// of positions is checked against the stored text.
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "editor/rules/markup_logic.h"
#include "editor/rules/text_units_logic.h"
#include "tests/editor/editor_fixture.h"

namespace rurirud::testing {
namespace {

// Counts code points, not bytes, because the text box counts its positions in characters: "wört"
// is 5 bytes in UTF-8 but 4 positions.
long Chars(const std::string& utf8) { return static_cast<long>(DecodeStoredText(utf8).size()); }

class EditorMarkup : public EditorFixture {
 protected:
  // Scope is selected so that the text box belongs to an item. Purpose stays free as the entry to
  // move to when a test needs a commit.
  void SetUp() override {
    BuildStandardTrees();
    Open();
    Select(scope);
  }
  // Puts `before` + `selected` + `after` into the box and selects the middle.
  void SetTextAndSelect(const std::string& before, const std::string& selected, const std::string& after) {
    TypeText(before + selected + after);
    // Both ends are counted from the start of the text: "ab", "cd", "ef" selects from 2 to 4.
    editor->item_text()->SetSelection(Chars(before), Chars(before + selected));
  }
  std::string SelectedText() const { return WxToStoredForTest(editor->item_text()->GetStringSelection()); }
  static std::string WxToStoredForTest(const wxString& s) { return std::string(s.ToUTF8().data()); }
  // A bare caret is reported as a selection whose two ends are equal, so this serves for both.
  void ExpectSelection(long from, long to) {
    long a = -1;
    long b = -1;
    editor->item_text()->GetSelection(&a, &b);
    EXPECT_EQ(a, from);
    EXPECT_EQ(b, to);
  }
};

// A wrapping kind with the exact text it puts before and after the selection. The listing brings
// its own line breaks, which are part of the tags here and stay outside the new selection.
struct WrapCase {
  WrapKind kind;
  const char* start;
  const char* end;
};

TEST_F(EditorMarkup, EachWrappingButtonPutsItsTagsAroundTheSelection) {
  const WrapCase cases[] = {
      {WrapKind::Emphasis, "<emphasis>", "</emphasis>"},
      {WrapKind::Command, "<command>", "</command>"},
      {WrapKind::Coding, "<function>", "</function>"},
      {WrapKind::Listing, "\n<programlisting>\n", "\n</programlisting>\n"},
      {WrapKind::DocBook, "<docbook>", "</docbook>"},
      {WrapKind::Trace, "<trace>", "</trace>"},
  };
  // This prefix is 24 characters but 29 bytes long, so an offset counted in bytes would land 5
  // positions too far right. With "<emphasis>" in front, the word must be selected from 34 to 38.
  const std::string before = "Größe «α»\nzweite Zeile: ";
  const std::string word = "wört";
  const std::string after = " und\nmehr ü";
  for (const WrapCase& c : cases) {
    SetTextAndSelect(before, word, after);
    // Cleared in each round, since the wrap of the round before has set it.
    context.dataset.modified = false;
    editor->Wrap(c.kind);
    EXPECT_EQ(BoxText(), before + c.start + word + c.end + after) << c.start;
    // The word itself is selected again.
    ExpectSelection(Chars(before + c.start), Chars(before + c.start + word));
    EXPECT_EQ(SelectedText(), word);
    EXPECT_TRUE(context.dataset.modified) << c.start;
  }
}

TEST_F(EditorMarkup, WrappingWithoutASelectionChangesNothing) {
  TypeText("Straße\nno selection");
  editor->item_text()->SetSelection(3, 3);
  for (WrapKind kind : {WrapKind::Markup, WrapKind::Emphasis, WrapKind::Listing, WrapKind::DocBook}) {
    editor->Wrap(kind);
    EXPECT_EQ(BoxText(), "Straße\nno selection");
  }
  // The text box did change through TypeText, but that alone does not mark the dataset; a wrap or
  // a commit does.
  EXPECT_FALSE(context.dataset.modified);
}

TEST_F(EditorMarkup, CodeButtonsEscapeEveryAmpersand) {
  // An ampersand that already starts an entity is escaped again, so "&amp;" becomes "&amp;amp;".
  // Each one adds 4 characters, and the new selection grows with them, here from 13 to 21.
  SetTextAndSelect("x ", "a & b &amp; c", " é");
  editor->Wrap(WrapKind::Coding);
  EXPECT_EQ(BoxText(), "x <function>a &amp; b &amp;amp; c</function> é");
  EXPECT_EQ(SelectedText(), "a &amp; b &amp;amp; c");
  SetTextAndSelect("", "if (a && b)", "");
  editor->Wrap(WrapKind::Listing);
  EXPECT_EQ(BoxText(), "\n<programlisting>\nif (a &amp;&amp; b)\n</programlisting>\n");
}

TEST_F(EditorMarkup, DocBookButtonRefusesASelectionEndingInsideABlock) {
  // The block is still open where the selection ends, since its closing tag comes only after it.
  // The tags are recognised in any mix of cases, as both halves of this test show.
  SetTextAndSelect("<DocBook><para>", "inside", "</para></docbook>");
  editor->Wrap(WrapKind::DocBook);
  EXPECT_EQ(BoxText(), "<DocBook><para>inside</para></docbook>");
  // After a closed block the button works again.
  SetTextAndSelect("<docbook>x</DOCBOOK> ", "after", "");
  editor->Wrap(WrapKind::DocBook);
  EXPECT_EQ(BoxText(), "<docbook>x</DOCBOOK> <docbook>after</docbook>");
}

TEST_F(EditorMarkup, MarkupButtonUsesTheChosenTag) {
  editor->markup_choice()->SetSelection(1);  // command
  SetTextAndSelect("run ", "make", "");
  editor->Wrap(WrapKind::Markup);
  EXPECT_EQ(BoxText(), "run <command>make</command>");
}

TEST_F(EditorMarkup, NoviceAndExpertRefillTheChoice) {
  // Setting a radio button from code sends no event, so the lambda builds one and hands it to the
  // button's handler, which runs before the call returns.
  auto click = [this](wxRadioButton* button) {
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetEventObject(button);
    event.SetInt(1);
    button->GetEventHandler()->ProcessEvent(event);
  };
  click(editor->expert_button());
  ASSERT_EQ(editor->markup_choice()->GetCount(), 38u);
  EXPECT_EQ(editor->markup_choice()->GetString(0), "citation");
  EXPECT_EQ(editor->markup_choice()->GetString(37), "varname");
  // The same tag sits at index 3 in the expert list and at index 1 in the novice list. An index
  // kept across a refill would mean another tag, and the choice goes back to its first entry each
  // time.
  EXPECT_EQ(editor->markup_choice()->GetString(3), "command");
  EXPECT_EQ(editor->markup_choice()->GetSelection(), 0);
  click(editor->novice_button());
  ASSERT_EQ(editor->markup_choice()->GetCount(), 11u);
  EXPECT_EQ(editor->markup_choice()->GetString(1), "command");
  EXPECT_EQ(editor->markup_choice()->GetString(10), "trademark");
  EXPECT_EQ(editor->markup_choice()->GetSelection(), 0);
}

struct InsertCase {
  InsertKind kind;
  const char* composed;                  // what arrives in plain text
  const char* first_placeholder_before;  // the composed text before its first "TBD"; nullptr: none
};

TEST_F(EditorMarkup, InsertionsAtStartMiddleAndEndSelectTheFirstPlaceholder) {
  // The graphic and the hyperlink hold two placeholders, of which the first must be selected. The
  // dash has none and leaves a bare caret behind it.
  const InsertCase cases[] = {
      {InsertKind::Graphic,
       "\n\n<docbook><informalfigure><mediaobject>\n <imageobject><imagedata fileref=\"TBD\" align=\"center\">"
       "</imageobject>\n <caption><para>TBD</para></caption>\n</mediaobject></informalfigure></docbook>\n\n",
       "\n\n<docbook><informalfigure><mediaobject>\n <imageobject><imagedata fileref=\""},
      {InsertKind::Footnote, "<docbook><footnote><para>TBD</para></footnote></docbook>", "<docbook><footnote><para>"},
      {InsertKind::Hyperlink, "<docbook><ulink url=\"http://TBD\"><citetitle>TBD</citetitle></ulink></docbook>",
       "<docbook><ulink url=\"http://"},
      {InsertKind::LongDash, "<docbook>&mdash;</docbook>", nullptr},
  };
  const std::string text = "Ärger 😀\nmit «Zeilen»\nund Ende";
  const std::u32string text32 = DecodeStoredText(text);
  // The start, a place inside the second line (14, between "Z" and "eilen") and the end (29). The
  // emoji before the second place is one position but four bytes.
  const long positions[] = {0, Chars("Ärger 😀\nmit «Z"), static_cast<long>(text32.size())};
  for (const InsertCase& c : cases) {
    for (long caret : positions) {
      TypeText(text);
      editor->item_text()->SetSelection(caret, caret);
      editor->InsertFixed(c.kind);
      // Cut in the decoded text, so that no character is split between its bytes.
      const std::string before = EncodeStoredText(text32.substr(0, caret));
      const std::string after = EncodeStoredText(text32.substr(caret));
      // At the start of a line an inline element gets a space in front, so
      // that it stays inside a paragraph of the documents.
      const bool spaced = caret == 0 && c.kind != InsertKind::Graphic;
      const std::string composed = (spaced ? " " : "") + std::string(c.composed);
      EXPECT_EQ(BoxText(), before + composed + after) << c.composed << " at " << caret;
      if (c.first_placeholder_before != nullptr) {
        // For the footnote at caret 14 this gives 14 + 0 + 25 = 39, so the placeholder is selected
        // from 39 to 42.
        const long at = caret + (spaced ? 1 : 0) + Chars(c.first_placeholder_before);
        ExpectSelection(at, at + 3);
        EXPECT_EQ(SelectedText(), "TBD");
      } else {
        const long at = caret + Chars(composed);
        ExpectSelection(at, at);
      }
      EXPECT_TRUE(editor->changed_flag());
    }
  }
  // The changed flag makes the next commit mark the dataset modified.
  Select(purpose);
  EXPECT_TRUE(context.dataset.modified);
  EXPECT_FALSE(editor->changed_flag());
}

TEST_F(EditorMarkup, InsideABlockTheFragmentArrivesAlone) {
  TypeText("<DOCBOOK><para>a");
  // The caret stands after an opening tag that is not closed, so the dash comes without a docbook
  // element of its own; a second one would be nested in the first.
  editor->item_text()->SetSelection(Chars("<DOCBOOK><para>a"), Chars("<DOCBOOK><para>a"));
  editor->InsertFixed(InsertKind::LongDash);
  EXPECT_EQ(BoxText(), "<DOCBOOK><para>a&mdash;");
  TypeText("<docbook>«x»");
  editor->item_text()->SetSelection(Chars("<docbook>«"), Chars("<docbook>«"));
  editor->InsertFixed(InsertKind::Footnote);
  EXPECT_EQ(BoxText(), "<docbook>«<footnote><para>TBD</para></footnote>x»");
}

TEST_F(EditorMarkup, InsertionsNeedABareCaret) {
  // The reverse of wrapping: an insertion does nothing while text is selected, so it cannot
  // overwrite it.
  SetTextAndSelect("ab", "cd", "ef");
  for (InsertKind kind : {InsertKind::Graphic, InsertKind::LongDash, InsertKind::Footnote, InsertKind::Hyperlink})
    editor->InsertFixed(kind);
  EXPECT_EQ(BoxText(), "abcdef");
  // TypeText does not raise this flag, so a raised one could only come from an insertion.
  EXPECT_FALSE(editor->changed_flag());
}

}  // namespace
}  // namespace rurirud::testing
