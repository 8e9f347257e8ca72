// The editor's rules that need no window: types from titles, template
// matching and its chain limit, text conversions, the DocBook-block test and
// the reading order of search and navigation.
#include <gtest/gtest.h>

#include "docgen/text_conversion.h"
#include "editor/rules/item_rules_logic.h"
#include "editor/rules/markup_logic.h"
#include "editor/rules/search_logic.h"
#include "editor/rules/text_units_logic.h"
#include "tests/support/item_tree.h"

namespace rurirud::testing {
namespace {

// Tests the editor's rules as plain functions on texts and small item trees, without a window. The
// trees are built with AddChild() under a RootItem, usually one as the framework and one as the
// dataset, and the rules link the two through item types, not titles. Later checks in a test often
// build on items added or changed earlier in it, so their order matters. The text tests work on
// decoded characters, the unit in which the editor counts positions.
TEST(EditorLogic, TypeFromTitle) {
  EXPECT_EQ(DeriveTypeFromTitle("Software Level A-1"), "Software_Level_A-1");
  EXPECT_EQ(DeriveTypeFromTitle("a&b <c>"), "a&#38;b_&#60;c&#62;");
  EXPECT_EQ(DeriveTypeFromTitle("é"), "&#195;&#169;");
  EXPECT_EQ(DeriveTypeFromTitle(""), "");
  // The conversion goes byte by byte, even for bytes that are no valid UTF-8. Byte 255 becomes a
  // reference of six characters, so 84 bytes give 84 times 6 = 504.
  EXPECT_EQ(DeriveTypeFromTitle(std::string(84, '\xFF')).size(), 504u);
}

TEST(EditorLogic, EveryOfferedTagIsOneThatGenerationPassesThrough) {
  for (const auto* list : {&NoviceMarkupTags(), &ExpertMarkupTags()}) {
    for (const std::string& tag : *list) {
      // A tag added to either list has to be known to InlineTagAt() as well, in its opening and
      // its closing form.
      EXPECT_EQ(tag, InlineTagAt("<" + tag + ">", 0));
      EXPECT_EQ(tag, InlineTagAt("</" + tag + ">", 0));
    }
  }
}

TEST(EditorLogic, TemplateMatchFollowsTypesAndGivesUpOnLongChains) {
  RootItem framework;
  DataItem* a = AddChild(framework.item, "A", "A");
  DataItem* b = AddChild(*a, "B", "B");
  AddChild(*a, "B2", "B");  // the first of equal types is the match
  RootItem dataset;
  DataItem* da = AddChild(dataset.item, "a", "A");
  DataItem* db = AddChild(*da, "b", "B");
  DataItem* dx = AddChild(*da, "x", "X");
  EXPECT_EQ(FindTemplateMatch(*db, framework.item), b);
  EXPECT_EQ(FindTemplateMatch(*da, framework.item), a);
  // The parent of dx matches, but the framework has no X below A, and a match on part of the path
  // is not enough.
  EXPECT_EQ(FindTemplateMatch(*dx, framework.item), nullptr);
  EXPECT_EQ(FindTemplateMatch(dataset.item, framework.item), nullptr);
  RootItem empty;
  EXPECT_EQ(FindTemplateMatch(*da, empty.item), nullptr);

  // A chain of 32 items, the root included, still matches; one more does not.
  DataItem* f = &framework.item;
  DataItem* d = &dataset.item;
  for (int depth = 1; depth <= 32; ++depth) {
    f = AddChild(*f, "T", "T");
    d = AddChild(*d, "t", "T");
    // Depth 31 plus the root makes the 32 items that still match. The loop then adds one more
    // level to both trees, and the check after it has to fail.
    if (depth == 31) {
      EXPECT_EQ(FindTemplateMatch(*d, framework.item), f);
    }
  }
  EXPECT_EQ(FindTemplateMatch(*d, framework.item), nullptr);
}

TEST(EditorLogic, SiblingAndSubItemRules) {
  RootItem framework;
  DataItem* m = AddChild(framework.item, "M", "M");
  DataItem* n = AddChild(framework.item, "N", "N");
  DataItem* t = AddChild(framework.item, "T", "TBDx");
  DataItem* c = AddChild(*m, "C", "C");
  RootItem dataset;
  DataItem* d = AddChild(dataset.item, "m", "M");
  EXPECT_EQ(SiblingRule(*d, m), n);  // N not yet after d
  DataItem* dn = AddChild(dataset.item, "n", "N");
  // T is not in the dataset either, yet it is not offered: the rule looks at the framework item
  // right after M and does not go on past N.
  EXPECT_EQ(SiblingRule(*d, m), nullptr);  // N follows; neither repeatable
  EXPECT_EQ(SiblingRule(*dn, n), t);       // T is next and not present
  AddChild(dataset.item, "t", "TBDx");
  EXPECT_EQ(SiblingRule(*dn, n), t);  // present, but repeatable
  EXPECT_EQ(SiblingRule(*dn, nullptr), nullptr);
  EXPECT_EQ(SubItemRule(*d, m), c);
  AddChild(*d, "c", "C");
  EXPECT_EQ(SubItemRule(*d, m), nullptr);
  // The type changes on both sides, so the dataset child still corresponds to c. What changes the
  // answer is the TBD type, which makes the item repeatable.
  c->type = "TBDc";
  d->child->type = "TBDc";
  EXPECT_EQ(SubItemRule(*d, m), c);
  EXPECT_EQ(SubItemRule(*dn, n), nullptr);  // N has no framework children
}

TEST(EditorLogic, CopiesAndEmptyItemsOwnTheirFields) {
  RootItem framework;
  DataItem* top = AddChild(framework.item, "Top", "Top", "text", "hint");
  top->documents[3] = 1;
  top->applicability[4] = 0x21;
  AddChild(*AddChild(*top, "Child", "C"), "Grandchild", "G");
  DataItem* copy = CopySubtree(*top);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(copy->documents[3], 1);
  EXPECT_EQ(copy->applicability[4], 0x21u);
  ASSERT_NE(copy->child, nullptr);
  // The copy has to be deep: a shared child would belong to two trees and could be freed twice.
  EXPECT_NE(copy->child, top->child);
  EXPECT_EQ(copy->child->parent, copy);
  ASSERT_NE(copy->child->child, nullptr);
  EXPECT_EQ(copy->child->child->title, "Grandchild");
  // The copy was never linked into a tree, so the test has to free it itself; the RootItem does
  // not know it.
  FreeUnlinkedItem(copy);

  DataItem* empty = MakeEmptyItem(*top, kCustomItemHint, true);
  EXPECT_EQ(empty->child, nullptr);
  // An empty item takes the document flags from its model, but neither its sub-items nor its
  // applicability.
  EXPECT_EQ(empty->documents[3], 1);
  EXPECT_EQ(empty->applicability[4], 0u);
  EXPECT_EQ(empty->colour, &kLoadedColour);
  FreeUnlinkedItem(empty);
}

TEST(EditorLogic, StoredTextsRoundTripAndUnreadableBytesShowAsLatin1) {
  const std::string utf8 = "Größe «α» 😀\nline";
  EXPECT_EQ(EncodeStoredText(DecodeStoredText(utf8)), utf8);
  // 24 bytes but 16 characters; the emoji takes four bytes and counts as one character.
  EXPECT_EQ(DecodeStoredText(utf8).size(), 16u);
  // One bad byte makes the whole text fall back to Latin-1, where each byte becomes the character
  // of the same number.
  const std::u32string legacy = DecodeStoredText("caf\xE9 \xC3");
  EXPECT_EQ(legacy, U"caf\u00E9 \u00C3");
  EXPECT_EQ(DecodeStoredText("\xED\xA0\x80").size(), 3u);  // an encoded surrogate is not a character
  EXPECT_EQ(LowerText(U"ÀÉÎ ΑΩ ДЯ Ł Ž ABC"), U"àéî αω дя ł ž abc");
}

TEST(EditorLogic, DocBookBlockTest) {
  const std::u32string text = U"a <DocBook>b</docbook> c <docbook>d";
  // Position 2 is just before the opening tag and so still outside; 12 is just before the closing
  // tag and still inside. Letter case in the tags does not matter.
  EXPECT_FALSE(InsideDocBookBlock(text, 2));
  EXPECT_TRUE(InsideDocBookBlock(text, 12));
  EXPECT_FALSE(InsideDocBookBlock(text, 23));
  // The second block is not closed, so it reaches to the end of the text.
  EXPECT_TRUE(InsideDocBookBlock(text, text.size()));
}

TEST(EditorLogic, SearchAndNavigationFollowTheReadingOrder) {
  RootItem root;
  DataItem* a = AddChild(root.item, "a", "A", "needle");
  DataItem* a1 = AddChild(*a, "a1", "A1", "NEEDLE in child");
  DataItem* b = AddChild(root.item, "b", "B", "x needle");
  SearchSettings settings;
  settings.text = "needle";
  // The search begins after the given item, so the needle in a itself is not reported.
  auto hit = FindInItemsAfter(*a, settings);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->item, a1);  // descendants before siblings
  hit = FindInItemsAfter(*a1, settings);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->item, b);
  EXPECT_EQ(hit->start, 2);
  EXPECT_EQ(hit->end, 8);
  EXPECT_FALSE(FindInItemsAfter(*b, settings));
  settings.text = "";  // matches at the start of any non-empty field
  hit = FindInItemsAfter(root.item, settings);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->item, a);
  EXPECT_EQ(hit->end, 0);

  a->documents[2] = 1;
  b->documents[2] = 1;
  EXPECT_EQ(NextOfDocument(root.item, 2), a);
  // a1 comes first in reading order but lacks the document flag, so the move goes on to b.
  EXPECT_EQ(NextOfDocument(*a, 2), b);
  EXPECT_EQ(NextOfDocument(*b, 2), nullptr);
  EXPECT_EQ(PreviousOfDocument(root.item, *b, 2), a);
  // Going back from a sub-item can land on its parent, since the parent comes before it in reading
  // order.
  EXPECT_EQ(PreviousOfDocument(root.item, *a1, 2), a);
  EXPECT_EQ(PreviousOfDocument(root.item, *a, 2), nullptr);
  EXPECT_EQ(PreviousOfDocument(root.item, root.item, 2), nullptr);
  EXPECT_EQ(NextOfDocument(*a, 14), nullptr);
}

}  // namespace
}  // namespace rurirud::testing
