// Pruning a dataset to assurance level B, C or D.
#include <gtest/gtest.h>

#include <string>

#include "dataset/prune.h"
#include "tests/dataset/dataset_test_util.h"

namespace rurirud {
namespace {

using testing::AddChild;
using testing::ChildCount;

// Indexes into applicability. In these tests entry 3 stands for level A, and B, C and D follow it.
constexpr int kLevelB = 4;
constexpr int kLevelC = 5;
constexpr int kLevelD = 6;

// Adds a child whose listed entries hold the objective bit 0x01 and no control category. Entries
// not listed keep their default.
DataItem* Needed(DataItem& parent, const std::string& title, std::initializer_list<int> entries,
                 DataItem* after = nullptr) {
  DataItem* item = AddChild(parent, title, "", after);
  for (int e : entries) item->applicability[e] = 0x01;
  return item;
}

// Each title is followed by a space, and children stand in brackets before it, so a parent with
// one child reads "Section(AtD ) ".
std::string Titles(const DataItem& parent) {
  std::string out;
  for (const DataItem* c = parent.child; c != nullptr; c = c->next)
    out += c->title + (c->child ? "(" + Titles(*c) + ")" : "") + " ";
  return out;
}

TEST(Prune, ItemNeededAtAAndBOnly) {
  for (int target : {kLevelB, kLevelC}) {
    RootItem root;
    Needed(root.item, "AB", {3, 4});
    Needed(root.item, "All", {3, 4, 5, 6, 7});
    PruneToLevel(&root.item, target);
    EXPECT_EQ(Titles(root.item), target == kLevelB ? "AB All " : "All ") << target;
    // The parent's colour changes just when something below it was removed: at level B both items
    // stay, at level C "AB" goes.
    EXPECT_EQ(root.item.colour, target == kLevelB ? &kLoadedColour : &kPrunedColour);
  }
}

TEST(Prune, ItemsOfNoLevelStayAndTheirSubtreesAreExamined) {
  RootItem root;
  DataItem* free_item = AddChild(root.item, "Free");
  DataItem* inner = AddChild(*free_item, "InnerFree");
  Needed(*inner, "OnlyA", {3});
  Needed(*inner, "AtB", {4});
  PruneToLevel(&root.item, kLevelB);
  EXPECT_EQ(Titles(root.item), "Free(InnerFree(AtB ) ) ");
  // One removal under inner marks the whole line of ancestors up to the root, not just the direct
  // parent.
  EXPECT_EQ(inner->colour, &kPrunedColour);
  EXPECT_EQ(free_item->colour, &kPrunedColour);
  EXPECT_EQ(root.item.colour, &kPrunedColour);
  EXPECT_EQ(inner->child->next, nullptr);
}

TEST(Prune, PropagationFirstKeepsAncestorsOfNeededItems) {
  RootItem root;
  DataItem* section = Needed(root.item, "Section", {3});
  Needed(*section, "AtD", {6});
  Needed(*section, "AtA", {3});
  // Gives Section the level D need of its child AtD. Without this step Section, needed at A alone,
  // would be removed and take AtD with it.
  PropagateApplicability(root.item, false);
  PruneToLevel(&root.item, kLevelD);
  EXPECT_EQ(Titles(root.item), "Section(AtD ) ");
  EXPECT_EQ(section->colour, &kPrunedColour);
}

TEST(Prune, EntriesZeroToTwoCountOnlyAsNeededSomewhere) {
  for (int target : {kLevelB, kLevelC, kLevelD}) {
    RootItem root;
    Needed(root.item, "A1", {0});
    Needed(root.item, "A2", {1});
    DataItem* a3 = AddChild(root.item, "A3");
    a3->applicability[2] = 0x10;  // a control category alone also counts
    PruneToLevel(&root.item, target);
    EXPECT_EQ(root.item.child, nullptr) << target;
  }
}

TEST(Prune, RemovingFirstMiddleAndLastChildrenRelinks) {
  RootItem root;
  // The x items are removed and the k items stay. They cover the first child, two neighbours in
  // the middle and the last child, where different links have to be mended.
  Needed(root.item, "x1", {3});
  Needed(root.item, "k1", {5});
  Needed(root.item, "x2", {3});
  Needed(root.item, "x3", {3});
  Needed(root.item, "k2", {5});
  Needed(root.item, "x4", {3});
  PruneToLevel(&root.item, kLevelC);
  EXPECT_EQ(Titles(root.item), "k1 k2 ");
  EXPECT_EQ(ChildCount(root.item), 2);
  EXPECT_EQ(root.item.child->next->next, nullptr);
  EXPECT_EQ(root.item.child->parent, &root.item);
}

TEST(Prune, RemovedItemTakesItsSubtreeAndRootStays) {
  RootItem root;
  root.item.applicability[3] = 0x01;  // the root itself is never removed
  DataItem* gone = Needed(root.item, "Gone", {3});
  Needed(*gone, "WouldBeKept", {6});  // no propagation: the subtree still goes
  PruneToLevel(&root.item, kLevelD);
  EXPECT_EQ(root.item.child, nullptr);
}

TEST(Prune, MissingParentOrEntryOutOfRangeDoesNothing) {
  PruneToLevel(nullptr, kLevelB);
  RootItem root;
  Needed(root.item, "OnlyA", {3});
  // 8 and -1 lie just outside the accepted entries, so nothing is removed. Entry 7 below is
  // accepted, and "OnlyA" goes because it has nothing there.
  PruneToLevel(&root.item, 8);
  PruneToLevel(&root.item, -1);
  EXPECT_EQ(ChildCount(root.item), 1);
  PruneToLevel(&root.item, 7);
  EXPECT_EQ(ChildCount(root.item), 0);
}

TEST(Prune, ManySiblingsRemovedUnderDeepChain) {
  RootItem root;
  DataItem* parent = &root.item;
  for (int i = 0; i < 1000; ++i) parent = AddChild(*parent, "chain");
  DataItem* last = nullptr;
  // Passing the previous leaf spares AddChild a walk along all siblings, which would be quadratic
  // for 20000 items. Even i gives entry 3 and odd i entry 6, so half of the leaves, 10000, stay at
  // level D.
  for (int i = 0; i < 20000; ++i) last = Needed(*parent, "leaf", {i % 2 == 0 ? 3 : 6}, last);
  PruneToLevel(&root.item, kLevelD);
  EXPECT_EQ(ChildCount(*parent), 10000);
  // The colour must also travel up the chain of 1000 items to reach the root.
  EXPECT_EQ(parent->colour, &kPrunedColour);
  EXPECT_EQ(root.item.colour, &kPrunedColour);
}

}  // namespace
}  // namespace rurirud
