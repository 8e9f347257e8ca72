// Every fragment the markup and insertion helpers produce, once built into
// documents, must give valid DocBook: in SGML and in every XML version. The
// fragments are made by the same functions the buttons use, inserted into
// plain text and into open DocBook blocks, and the documents are checked by
// the real validators.
#include <unistd.h>

#include <gtest/gtest.h>

#include "docgen/build_documents.h"
#include "editor/rules/markup_logic.h"
#include "editor/rules/text_units_logic.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/item_tree.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// The text after inserting `kind` with `fragment` at `caret` of `text`.
std::string Inserted(const std::string& text, std::size_t caret, InsertKind kind, const std::string& fragment) {
  // The caret counts characters of the decoded text, not bytes of `text`, so callers must measure
  // it with DecodeStoredText(...).size(). It is passed as both ends, which makes an empty
  // selection. When InsertFragment gives no edit, the text comes back unchanged.
  const std::u32string t = DecodeStoredText(text);
  const auto edit = InsertFragment(t, static_cast<long>(caret), static_cast<long>(caret), kind, fragment);
  if (!edit) return text;
  std::u32string out = t;
  // The edit's offsets index the decoded text, so the splice has to come before the text is
  // encoded again.
  out.replace(edit->from, edit->to - edit->from, edit->replacement);
  return EncodeStoredText(out);
}

// Wraps the first occurrence of `word`. The word must occur in the text: a failed find would make
// substr take the whole text and put the selection past its end.
std::string Wrapped(const std::string& text, const std::string& word, WrapKind kind, const std::string& tag = "") {
  const std::u32string t = DecodeStoredText(text);
  // find gives a byte offset, so the part before the word is decoded and its characters are
  // counted. For "make" that part is "Run ", which selects from 4 to 8.
  const std::size_t at = DecodeStoredText(text.substr(0, text.find(word))).size();
  const auto edit =
      WrapSelection(t, static_cast<long>(at), static_cast<long>(at + DecodeStoredText(word).size()), kind, tag);
  if (!edit) return text;
  std::u32string out = t;
  out.replace(edit->from, edit->to - edit->from, edit->replacement);
  return EncodeStoredText(out);
}

// Gives 58 texts: 8 with fixed fragments, 13 lists, 21 tables, 3 insertions inside an open block,
// 7 wrappings and 6 inline insertions.
std::vector<std::string> FragmentTexts() {
  const std::string plain = "Plain text «before».\nAnd after it.";
  const std::size_t middle = DecodeStoredText("Plain text «before».\n").size();
  std::vector<std::string> texts;
  // Both carets stand at the start of a line, one with text before it and one at the very start.
  for (InsertKind kind : {InsertKind::Graphic, InsertKind::LongDash, InsertKind::Footnote, InsertKind::Hyperlink}) {
    texts.push_back(Inserted(plain, middle, kind, FixedFragment(kind)));
    texts.push_back(Inserted(plain, 0, kind, FixedFragment(kind)));
  }
  // The two flags are opposite in each call here; the single list after the loop has both of them
  // false and 1 in place of 3.
  for (int list = 0; list <= 5; ++list) {
    for (bool yes : {false, true})
      texts.push_back(Inserted(plain, middle, InsertKind::List, ListFragment(list, 3, yes, !yes)));
  }
  texts.push_back(Inserted(plain, middle, InsertKind::List, ListFragment(0, 1, false, false)));
  for (int width = 0; width <= 4; ++width) {
    for (bool headings : {false, true}) {
      texts.push_back(Inserted(plain, middle, InsertKind::Table, TableFragment(1, 1, width, headings)));
      texts.push_back(Inserted(plain, middle, InsertKind::Table, TableFragment(3, 2, width, headings)));
    }
  }
  texts.push_back(Inserted(plain, middle, InsertKind::Table, TableFragment(12, 20, 0, true)));
  // Inside an open block the fragments arrive alone.
  const std::string block = "Intro.\n<DocBook><para>Inside a para </para></DocBook>\nOutro.";
  // The caret falls between "Inside" and " a para", so the fragment has text of the same para on
  // both sides.
  const std::size_t inside = DecodeStoredText("Intro.\n<DocBook><para>Inside").size();
  for (InsertKind kind : {InsertKind::LongDash, InsertKind::Footnote, InsertKind::Hyperlink})
    texts.push_back(Inserted(block, inside, kind, FixedFragment(kind)));
  // The wrapping buttons.
  const std::string words = "Run make & install with a_b & c then «done».";
  texts.push_back(Wrapped(words, "make", WrapKind::Emphasis));
  texts.push_back(Wrapped(words, "make", WrapKind::Command));
  // This selection and the next contain a bare ampersand, which XML does not allow in text, so
  // they also try the escaping of wrapped text.
  texts.push_back(Wrapped(words, "make & install", WrapKind::Coding));
  texts.push_back(Wrapped(words, "a_b & c", WrapKind::Listing));
  texts.push_back(Wrapped(words, "«done»", WrapKind::Markup, "citetitle"));
  texts.push_back(Wrapped(words, "«done»", WrapKind::Markup, "superscript"));
  texts.push_back(Wrapped("Before.\n<para>raw DocBook</para>\nafter", "<para>raw DocBook</para>", WrapKind::DocBook));
  // Inline fragments at the start of a line and after a line of a listing.
  for (InsertKind kind : {InsertKind::LongDash, InsertKind::Footnote, InsertKind::Hyperlink}) {
    texts.push_back(Inserted("first\nsecond", DecodeStoredText("first\n").size(), kind, FixedFragment(kind)));
    // Here the caret stands right after the closing tag and before the line break, not at the
    // start of a line.
    texts.push_back(Inserted("<docbook><para>x</para></docbook>\nnext",
                             DecodeStoredText("<docbook><para>x</para></docbook>").size(), kind, FixedFragment(kind)));
  }
  return texts;
}

struct Variant {
  const char* xml_version;  // "" for SGML
  const char* system_version;
};

// Test names and failure reports show the variant by its versions.
void PrintTo(const Variant& v, std::ostream* os) { *os << (*v.xml_version ? v.xml_version : "sgml"); }

class EditorMarkupValidity : public ::testing::TestWithParam<Variant> {};

TEST_P(EditorMarkupValidity, DocumentsWithEveryFragmentAreValid) {
  const Variant& v = GetParam();
  AppSettings settings;
  // An empty version leaves the settings at their defaults, which is the SGML case.
  if (*v.xml_version != '\0') {
    settings.docbook_xml = true;
    settings.xml_public_version = v.xml_version;
    settings.xml_system_version = v.system_version;
  }
  RootItem root;
  root.item.title = "Fragments project";
  DataItem* section = AddChild(root.item, "Inserted fragments", "Inserted_fragments", "Every helper's output.");
  // Sets the flag of each document, here and on the fragments below, so a fragment is validated in
  // the whole set and not in one document.
  section->documents.fill(1);
  int n = 0;
  for (const std::string& text : FragmentTexts()) {
    DataItem* item = AddChild(*section, "Fragment " + std::to_string(++n), "TBD", text);
    item->documents.fill(1);
  }
  TempDir out(std::string("fragments-") + (*v.xml_version ? v.xml_version : "sgml"));
  TempDir work("fragments-work");
  // The current folder belongs to the whole process, so it is saved here and restored before the
  // result is asserted. A failing ASSERT returns at once and would otherwise leave later tests in
  // the work folder.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(work.path().c_str()), 0);
  ::testing::internal::CaptureStdout();
  const int result = WriteDocumentSet(root.item, out.path() + "/", settings);
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_EQ(result, 0);
  // An empty report alone would also fit a folder with nothing to validate, so the number of
  // validated documents is checked too.
  int count = 0;
  EXPECT_EQ(ValidateDocbookDirectory(out.path(), &count), "");
  EXPECT_EQ(count, 14);
}

INSTANTIATE_TEST_SUITE_P(Versions, EditorMarkupValidity,
                         ::testing::Values(Variant{"", ""}, Variant{"4.1.2", "4.1.2"}, Variant{"4.2", "4.2"},
                                           Variant{"4.3", "4.3"}, Variant{"4.4", "4.4"}, Variant{"4.5", "4.5"}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           // Test names may hold only letters, digits and underscores, so "4.1.2"
                           // becomes "xml4_1_2".
                           std::string name = *info.param.xml_version ? std::string("xml") + info.param.xml_version
                                                                      : std::string("sgml");
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace rurirud::testing
