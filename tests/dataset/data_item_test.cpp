/*
 * Checks the basic guarantees of the item tree: freeing it at extreme depth, the document-kind
 * table, and section numbers that behave like strings but belong to one item.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dataset/data_item.h"

namespace rurirud {
namespace {

TEST(FreeSubtree, EmptiesRootOfDeepTreeWithoutRecursion) {
  RootItem root;
  root.item.title = "Root";
  DataItem* parent = &root.item;
  // A million nested levels. Freeing them by recursion would need a stack frame per level and
  // overflow the stack.
  for (int i = 0; i < 1000000; ++i) {
    auto* child = new DataItem;
    child->parent = parent;
    child->title = "x";
    parent->child = child;
    parent = child;
  }
  FreeSubtree(&root.item);
  // The root lives on the stack here, so FreeSubtree must empty it without deleting it.
  EXPECT_EQ(root.item.child, nullptr);
  EXPECT_TRUE(root.item.title.empty());
}

TEST(DocumentKinds, IndexNineIsStoredAsDd) {
  // For this kind the name used in files differs from the DO-178B code, so neither can replace the
  // other.
  EXPECT_STREQ(kDocumentKinds[9].file_attribute, "DD");
  EXPECT_STREQ(kDocumentKinds[9].do178b_code, "SDD");
  EXPECT_STREQ(kDocumentKinds[5].do254_code, "RS");
}

TEST(SectionNumber, ReadsLikeAStringAndCopiesAreIndependent) {
  DataItem item;
  EXPECT_TRUE(item.section_numbers[3].empty());
  EXPECT_EQ(item.section_numbers[3], "");
  const std::string number = "2.10.1";
  item.section_numbers[3] = number;
  const std::string& as_string = item.section_numbers[3];
  EXPECT_EQ(as_string, number);
  EXPECT_EQ(std::string_view(item.section_numbers[3]).size(), 6u);
  EXPECT_EQ("SRS section " + item.section_numbers[3], "SRS section 2.10.1");

  DataItem copy(item);
  EXPECT_EQ(copy.section_numbers[3], item.section_numbers[3]);
  copy.section_numbers[3] = "4";
  EXPECT_EQ(item.section_numbers[3], number);
  EXPECT_NE(copy.section_numbers[3], item.section_numbers[3]);

  // Assignment replaces the "4" set above; clearing the source afterwards must not reach the copy.
  copy = item;
  EXPECT_EQ(copy.section_numbers[3], number);
  item.section_numbers[3].clear();
  EXPECT_TRUE(item.section_numbers[3].empty());
  EXPECT_EQ(copy.section_numbers[3], number);
  EXPECT_NE(item.section_numbers[3], copy.section_numbers[3]);
}

}  // namespace
}  // namespace rurirud
