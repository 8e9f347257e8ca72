// The list and table wizards through the dialogs seam: every answer, every
// Cancel, and the limits of the counts.
#include <wx/textctrl.h>

#include "editor/rules/markup_logic.h"
#include "editor/rules/text_units_logic.h"
#include "tests/editor/editor_fixture.h"

namespace rurirud::testing {
namespace {

// Runs the list and table wizards with scripted answers and checks the inserted DocBook text and
// the selection left behind. Answers are queued in the order of the questions: kind and row count
// for a list, then continuation and inheritance if it is numbered; columns, rows, width and
// headings for a table. dialogs.calls() keeps the questions as they were asked. On success the
// fragment goes in at the caret with its first TBD selected, ready to be typed over; a Cancel, a
// count out of range or an existing selection leaves the box as it was.
long Chars(const std::string& utf8) { return static_cast<long>(DecodeStoredText(utf8).size()); }

// The search goes on one byte after the last hit, so overlapping hits count as well: "aa" is found
// twice in "aaa". The tags counted below cannot overlap themselves, so their counts are exact.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class EditorWizard : public EditorFixture {
 protected:
  // The caret ends up inside the word über, after its first letter, so an insertion has to split
  // the word. kBefore is 13 bytes but 11 characters, and the caret needs the 11.
  void SetUp() override {
    BuildStandardTrees();
    Open();
    Select(scope);
    TypeText(kText);
    editor->item_text()->SetSelection(Chars(kBefore), Chars(kBefore));
  }
  void ExpectSelection(long from, long to) {
    long a = -1;
    long b = -1;
    editor->item_text()->GetSelection(&a, &b);
    EXPECT_EQ(a, from);
    EXPECT_EQ(b, to);
  }
  // Typing in SetUp() does not raise changed_flag(), so a raised flag means that the wizard
  // inserted something.
  void ExpectUnchanged() {
    EXPECT_EQ(BoxText(), kText);
    EXPECT_FALSE(editor->changed_flag());
  }
  // Has to stay a prefix of kText: the caret position and the expected results are both built from
  // it.
  static constexpr const char* kBefore = "Übersicht\nü";
  static constexpr const char* kText = "Übersicht\nüber «alles»";
};

TEST_F(EditorWizard, BulletedListArrivesBetweenBlankLinesWithItsFirstItemSelected) {
  dialogs.AnswerChoice(0);
  dialogs.AnswerNumber(3);
  editor->RunListWizard();
  const std::string list =
      "\n\n<docbook><itemizedlist>\n <listitem><para>TBD</para></listitem>\n <listitem><para>TBD</para></listitem>"
      "\n <listitem><para>TBD</para></listitem>\n</itemizedlist></docbook>\n\n";
  EXPECT_EQ(BoxText(), std::string(kBefore) + list + "ber «alles»");
  // The inserted text up to the first placeholder is 43 characters long, so the selection runs
  // from 11 + 43 = 54 to 57.
  const long at = Chars(std::string(kBefore) + "\n\n<docbook><itemizedlist>\n <listitem><para>");
  ExpectSelection(at, at + 3);
  EXPECT_TRUE(editor->changed_flag());
  // The questions as asked.
  const auto& calls = dialogs.calls();
  // An ASSERT, because the lines below index the calls. Two calls also prove that a bulleted list
  // asks nothing about numbering.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].choice.message, "What type of list should this be?");
  EXPECT_EQ(calls[0].choice.caption, "List setup wizard");
  EXPECT_EQ(calls[0].choice.choices,
            (std::vector<std::string>{"Bullets", "1, 2, 3, 4, ...", "a, b, c, d, ...", "i, ii, iii, iv, ...",
                                      "A, B, C, D, ...", "I, II, III, IV, ..."}));
  EXPECT_EQ(calls[1].number.message, "How many rows would you like initially?");
  EXPECT_EQ(calls[1].number.prompt, "Enter a number (1-200):");
  EXPECT_EQ(calls[1].number.caption, "List setup wizard");
  EXPECT_EQ(calls[1].number.value, 10);
  EXPECT_EQ(calls[1].number.min, 1);
  EXPECT_EQ(calls[1].number.max, 200);
}

// One numbered list: the index of the kind in the choice dialog, the answers to the two numbering
// questions, and the opening tag they should produce.
struct NumberedCase {
  int kind;
  Answer continues;
  Answer inherits;
  const char* opening;
};

TEST_F(EditorWizard, NumberedListsAskAboutContinuationAndInheritance) {
  const NumberedCase cases[] = {
      {1, Answer::Yes, Answer::Yes,
       "\n<orderedlist numeration=\"arabic\" continuation=\"continues\" inheritnum=\"inherit\">"},
      {2, Answer::No, Answer::Yes,
       "\n<orderedlist numeration=\"loweralpha\" continuation=\"restarts\" inheritnum=\"inherit\">"},
      {3, Answer::Yes, Answer::No,
       "\n<orderedlist numeration=\"lowerroman\" continuation=\"continues\" inheritnum=\"ignore\">"},
      {4, Answer::No, Answer::No,
       "\n<orderedlist numeration=\"upperalpha\" continuation=\"restarts\" inheritnum=\"ignore\">"},
      {5, Answer::No, Answer::No,
       "\n<orderedlist numeration=\"upperroman\" continuation=\"restarts\" inheritnum=\"ignore\">"},
  };
  // The cases take kinds 1 to 5 and cover the four combinations of Yes and No. Yes gives continues
  // and inherit, No gives restarts and ignore.
  for (const NumberedCase& c : cases) {
    // Emptying the box makes its whole content the new fragment, so the comparison below can be
    // exact and the previous case leaves nothing behind.
    TypeText("");
    dialogs.AnswerChoice(c.kind);
    dialogs.AnswerNumber(1);
    dialogs.ExpectMessage("Should numeration continue from preceding lists (if any)?", "List setup wizard",
                          Icon::Question, Buttons::YesNoCancel, c.continues);
    dialogs.ExpectMessage("Should numeration inherit from parent list (if any)?", "List setup wizard", Icon::Question,
                          Buttons::YesNoCancel, c.inherits);
    editor->RunListWizard();
    // A numbered list starts on a new line after the docbook tag, which is why opening begins with
    // a line break; the bulleted list follows the tag directly.
    EXPECT_EQ(BoxText(), std::string("\n\n<docbook>") + c.opening +
                             "\n <listitem><para>TBD</para></listitem>\n</orderedlist></docbook>\n\n");
  }
}

TEST_F(EditorWizard, CancellingAnyListQuestionLeavesTheTextAlone) {
  dialogs.AnswerChoice(std::nullopt);
  editor->RunListWizard();
  ExpectUnchanged();
  // A numbered kind, because bullets would end the questions after the row count. Each round gets
  // one question further before the Cancel, and nothing may be inserted on the way.
  dialogs.AnswerChoice(1);
  dialogs.AnswerNumber(std::nullopt);
  editor->RunListWizard();
  ExpectUnchanged();
  dialogs.AnswerChoice(1);
  dialogs.AnswerNumber(4);
  dialogs.AnswerNextMessage(Answer::Cancel);
  editor->RunListWizard();
  ExpectUnchanged();
  dialogs.AnswerChoice(1);
  dialogs.AnswerNumber(4);
  dialogs.AnswerNextMessage(Answer::Yes);
  dialogs.AnswerNextMessage(Answer::Cancel);
  editor->RunListWizard();
  ExpectUnchanged();
}

TEST_F(EditorWizard, ListWithTextSelectedAsksNothing) {
  editor->item_text()->SetSelection(0, 3);
  editor->RunListWizard();
  // The list wizard looks at the selection before its first question. The table wizard does so
  // after its last one, as the final test shows.
  EXPECT_TRUE(dialogs.calls().empty());
  ExpectUnchanged();
}

TEST_F(EditorWizard, LargestTableWithHeadings) {
  dialogs.AnswerNumber(12);
  dialogs.AnswerNumber(200);
  dialogs.AnswerChoice(0);  // Don't care
  dialogs.ExpectMessage("Would you like to have column headings?", "List setup wizard", Icon::Question,
                        Buttons::YesNoCancel, Answer::Yes);
  editor->RunTableWizard();
  const std::string text = BoxText();
  // The heading row adds 12 entries to the 12 times 200 in the body, 2412 together, and makes 201
  // rows below.
  EXPECT_EQ(Count(text, "<entry>TBD</entry>"), 12u + 12u * 200u);
  EXPECT_EQ(Count(text, "<colspec colwidth=\"1*\">"), 12u);
  EXPECT_EQ(Count(text, "\n <row>"), 201u);
  EXPECT_NE(text.find("<informaltable frame=\"all\">\n<tgroup cols=\"12\">"), std::string::npos);
  EXPECT_NE(text.find("\n  <entry>TBD</entry> </row>\n</thead>\n<tbody>\n"), std::string::npos);
  EXPECT_NE(text.find("\n </row>\n\n</tbody>\n</tgroup>\n</informaltable></docbook>\n\n"), std::string::npos);
  // Don't care: the first placeholder is in the first heading entry.
  const std::size_t first_entry = text.find("<entry>TBD") + 7;
  // first_entry points behind the 7 characters of the entry tag, at the T of TBD. It is a byte
  // offset and has to become a character position.
  const long at = Chars(text.substr(0, first_entry));
  ExpectSelection(at, at + 3);
  const auto& calls = dialogs.calls();
  EXPECT_EQ(calls[0].number.message,
            "How many columns would you like initially?\nYou will find this is nasty to change later,\n"
            "so take extra care to get it correct now!");
  EXPECT_EQ(calls[0].number.prompt, "Enter a number (1-12):");
  EXPECT_EQ(calls[0].number.value, 3);
  EXPECT_EQ(calls[0].number.max, 12);
  // Index 2 is the width question: columns and rows were asked before it, the headings come after.
  EXPECT_EQ(calls[2].choice.message,
            "How would you like to specify the column widths?\nNote that there are many more ways of doing this\n"
            "than we're providing choices for.");
  EXPECT_EQ(calls[2].choice.choices.size(), 5u);
  SaveScreenshot(std::string(RURIRUD_TEST_TMP) + "/editor-table.png");
}

// The index of a width kind in the choice dialog and the column width it should write, with TBD in
// place of the number.
struct WidthCase {
  int width;
  const char* colspec;
};

TEST_F(EditorWizard, ColumnWidthKindsPutTheirPlaceholderFirst) {
  const WidthCase cases[] = {{1, "TBD*"}, {2, "TBDin"}, {3, "TBDmm"}, {4, "TBDpt"}};
  for (const WidthCase& c : cases) {
    TypeText("");
    dialogs.AnswerNumber(2);
    dialogs.AnswerNumber(1);
    dialogs.AnswerChoice(c.width);
    // Without headings there is no thead, so the body follows the column widths directly.
    dialogs.AnswerNextMessage(Answer::No);
    editor->RunTableWizard();
    const std::string expected = std::string("\n\n<docbook><informaltable frame=\"all\">\n<tgroup cols=\"2\">") +
                                 "\n <colspec colwidth=\"" + c.colspec + "\">\n <colspec colwidth=\"" + c.colspec +
                                 "\">\n<tbody>\n\n <row>\n  <entry>TBD</entry>\n  <entry>TBD</entry>\n </row>\n"
                                 "\n</tbody>\n</tgroup>\n</informaltable></docbook>\n\n";
    EXPECT_EQ(BoxText(), expected);
    // The first TBD now stands in the first column width, at 77 to 80, and not in a table entry.
    // The unit behind it stays outside the selection, so typing a number keeps it.
    const long at = Chars(expected.substr(0, expected.find("TBD")));
    ExpectSelection(at, at + 3);
  }
}

TEST_F(EditorWizard, CancellingAnyTableQuestionOrACountOutOfRangeInsertsNothing) {
  dialogs.AnswerNumber(std::nullopt);
  editor->RunTableWizard();
  ExpectUnchanged();
  dialogs.AnswerNumber(3);
  dialogs.AnswerNumber(std::nullopt);
  editor->RunTableWizard();
  ExpectUnchanged();
  dialogs.AnswerNumber(3);
  dialogs.AnswerNumber(5);
  dialogs.AnswerChoice(std::nullopt);
  editor->RunTableWizard();
  ExpectUnchanged();
  dialogs.AnswerNumber(3);
  dialogs.AnswerNumber(5);
  dialogs.AnswerChoice(2);
  dialogs.AnswerNextMessage(Answer::Cancel);
  editor->RunTableWizard();
  ExpectUnchanged();
  // Counts outside 1..12 columns or 1..200 rows never reach a fragment.
  dialogs.AnswerNumber(13);
  editor->RunTableWizard();
  ExpectUnchanged();
  dialogs.AnswerNumber(3);
  dialogs.AnswerNumber(0);
  editor->RunTableWizard();
  ExpectUnchanged();
}

TEST_F(EditorWizard, TableAsksFirstAndThenRefusesASelection) {
  editor->item_text()->SetSelection(0, 2);
  dialogs.AnswerNumber(1);
  dialogs.AnswerNumber(1);
  dialogs.AnswerChoice(0);
  dialogs.AnswerNextMessage(Answer::No);
  editor->RunTableWizard();
  // The four questions are asked although a selection is present; the refusal comes afterwards,
  // and the selected text must survive it.
  EXPECT_EQ(dialogs.calls().size(), 4u);
  ExpectUnchanged();
}

}  // namespace
}  // namespace rurirud::testing
